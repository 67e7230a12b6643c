#pragma once

#include "features/students/domain/student.h"

namespace merovia {

/// What came of a call's desk photo, for the call card.
struct CallPhoto {
    bool replacesPicture = true; ///< false: the card keeps the picture it shows
    OptionalText path;           ///< of the picture to show instead
    QString caption;
};

/// Takes the desk photo of a new call with the school's camera and stores it in the call.
class CallPhotoService {
public:
    /// Slow: it waits for the camera. It never throws: every failure is logged and recorded in the call's
    /// photo status, and the pupil's profile photo stands in where there is one.
    static CallPhoto take(Id callId, const Student& student);

    /// Records that the call gets no photo because the camera could not keep up with the calls. Never throws.
    static CallPhoto skip(Id callId);
};

} // namespace merovia
