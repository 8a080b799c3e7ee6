#pragma once

class Fields;

// Adapts the fields to the firmware of the pager that identified itself
// (Fields::PagerFirmwareMajor and Minor): settings the firmware lacks are
// cleared and disabled, the low-battery item names its interval.
void ApplyFirmwareVersion(Fields& f);
