#pragma once

// A write of a settings file into the pager in the cradle, as `write`
// does it (a lost pager's replacement writes its image so too).

#include <QString>

class CliRun;

int Write(CliRun& run, const QString& input);
