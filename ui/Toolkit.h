#pragma once
// The toolkit layer (ui/toolkit/): what the old window toolkit did for the program and Qt does
// differently. This header brings all of it.

#include "ui/toolkit/Application.h"
#include "ui/toolkit/Caption.h"
#include "ui/toolkit/Errors.h"
#include "ui/toolkit/Focus.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Geometry.h"
#include "ui/toolkit/Hints.h"
#include "ui/toolkit/Keys.h"
#include "ui/toolkit/SelectingEdit.h"
#include "ui/toolkit/SpeedButton.h"
#include "ui/toolkit/SpinButton.h"
#include "ui/toolkit/Text.h"
