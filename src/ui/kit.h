#pragma once

// The whole kit, for the source file of a screen. A header includes only the parts that it names.

#include "core/runtime/timers.h"
#include "ui/card_list.h"
#include "ui/cards.h"
#include "ui/choice_fields.h"
#include "ui/dialog.h"
#include "ui/load_view.h"
#include "ui/notice.h"
#include "ui/page.h"
#include "ui/task.h"
#include "ui/text_fields.h"
