/*
 * Reads the current value off each text field, list and check box of a form and returns it as a
 * line under its group. The field table decides which controls are visited, and the area of an
 * entry decides its group.
 */
#include "cli/settings_listing.h"

#include "base/toolkit.h"
#include "settings/field_table.h"
#include "settings/fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

QString GroupOf(Area area)
{
  switch (area) {
  case Area::Top:
    return QStringLiteral("Pager");
  case Area::AddressGrid:
  case Area::AddressNames:
    return QStringLiteral("Addresses");
  case Area::Folders:
    return QStringLiteral("Folders");
  case Area::HwPll:
  case Area::HwMisc:
  case Area::HwLcdDriver:
  case Area::HwDecoder:
    return QStringLiteral("Hardware");
  // An area not named above, a newly added one included, falls in this group.
  default:
    return QStringLiteral("Settings");
  }
}

} // namespace

std::vector<SettingLine> ListSettings(const Fields& f)
{
  std::vector<SettingLine> lines;
  // The table is walked once per group, so lines come group by group, in table order inside each.
  // These names must match what GroupOf returns: a field whose group is absent here would not be
  // listed.
  for (const QString& group :
       {QStringLiteral("Pager"), QStringLiteral("Addresses"), QStringLiteral("Folders"),
        QStringLiteral("Settings"), QStringLiteral("Hardware")}) {
    for (const FieldDescriptor& d : FieldTable()) {
      if (GroupOf(d.area) != group)
        continue;
      QString value;
      switch (d.kind) {
      case FieldKind::Text:
        value = f.edit(d.name)->text();
        break;
      case FieldKind::List:
        value = tk::CurrentSource(f.list(d.name));
        break;
      case FieldKind::Check:
        value = f.check(d.name)->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No");
        break;
      default:
        continue; // captions, buttons, the log: no settings
      }
      lines.push_back({group, d.name, value});
    }
  }
  return lines;
}
