#pragma once
// Dates, time zones, date formatting and number/duration formatting in one include.

#include "foundation/Date.h"
#include "foundation/DateFormatter.h"
#include "foundation/NumberFormatting.h"
#include "foundation/TimeZone.h"
