#pragma once

// Two forms' settings side by side, as `diff` and `verify` print them.

#include <cstdint>

class CliRun;
class SettingsForm;

// Each setting that differs is printed as "name: left | right" (or listed
// in JSON); 0 when none differs, 1 otherwise. A pager holds none of the
// run's own values (the pager number, the series steps): those are left
// out when one side was read from a pager.
enum class Sides : uint8_t { TwoFiles, FileAndPager };
int Compare(CliRun& run, SettingsForm& first, SettingsForm& second, Sides sides = Sides::TwoFiles);
