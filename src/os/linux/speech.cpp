#include "os/speech.h"

namespace merovia::os {

SpeechCommand speechCommand(const Speech& speech) {
    return espeakSpeechCommand(speech);
}

} // namespace merovia::os
