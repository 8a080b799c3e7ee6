#pragma once

// Every setting of a form as (group, name, value), grouped like the
// window's tabs: what `show` prints and `diff` compares.

#include <QString>

#include <vector>

class Fields;

struct SettingLine {
  QString group; // "Pager", "Addresses", "Folders", "Settings", "Hardware"
  QString name;  // the control name
  QString value; // the text, the item's text, or "Yes"/"No"
};

std::vector<SettingLine> ListSettings(const Fields& f);
