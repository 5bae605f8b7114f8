#pragma once
// WithNameDialog, TypeIntoFocus and PressInFocus live in the fixture now.

#include "tests/ui/Fixture.h"
