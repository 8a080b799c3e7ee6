#include "registry/subscriber_list.h"

#include "base/spreadsheet_cell.h"
#include "base/visible_text.h"

#include <QStringList>

#include <algorithm>

QByteArray SubscriberListCsv(const std::vector<RegistryEntry>& pagers,
                             const std::vector<uint32_t>& shared)
{
  QByteArray csv = "serial number,pager number,row,address,name,shared\r\n";
  for (const RegistryEntry& pager : pagers)
    for (const AddressRow& row : pager.rows) {
      if (!row.enabled)
        continue;
      const bool isShared = std::binary_search(shared.begin(), shared.end(), row.address);
      // Serials and names are outside text: control characters made
      // visible, as on the terminal, and no formula a spreadsheet would run.
      const QStringList cells{SpreadsheetCell(VisibleText(pager.serial)),
                              SpreadsheetCell(VisibleText(pager.pagerNumber)),
                              QString::number(row.row),
                              QString::number(row.address),
                              SpreadsheetCell(VisibleText(row.name)),
                              isShared ? QStringLiteral("yes") : QStringLiteral("no")};
      csv += cells.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
  return csv;
}
