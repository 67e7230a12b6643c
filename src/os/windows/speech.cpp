/*
 * Picks the PowerShell command as this system's way to speak.
 */
#include "os/speech.h"

namespace merovia::os {

SpeechCommand speechCommand(const Speech& speech) {
    return windowsSpeechCommand(speech);
}

} // namespace merovia::os
