#include "settings/address_rows.h"

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "settings/field_names.h"
#include "settings/fields.h"
#include "settings/folders.h"
#include "settings/text_completion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

using namespace names;

namespace {

constexpr int kAlpha = 1; // format item

struct Range {
  int first;
  int last;
};
// Each refused block below 2097144 is eight addresses, one per frame number.
constexpr Range kPermitted[] = {{8, 2007663}, {2007672, 2045055}, {2045064, 2097143}};

} // namespace

bool AddressInRange(const QLineEdit* edit)
{
  int value = 0;
  try {
    value = tk::StrToInt(edit->text());
  } catch (const tk::ConvertError&) {
    return false;
  }
  // Both ends of a range are permitted: 2007663 passes, 2007664 to 2007671 lie between the first
  // two ranges and are refused, 2007672 passes again.
  for (const Range& r : kPermitted)
    if (value >= r.first && value <= r.last)
      return true;
  return false;
}

void AddressChange(Fields& f, int n)
{
  QLineEdit* address = f.edit(Address(n));
  QLineEdit* frame = f.edit(Frame(n));
  // An emptied field is no error: the frame is cleared and nothing is logged.
  if (address->text().isEmpty()) {
    tk::SetText(frame, QString());
    return;
  }
  if (AddressInRange(address)) {
    // The second conversion needs no try, as AddressInRange has just converted the same text.
    // 2004001 gives frame 1.
    tk::SetText(frame, QString::number(tk::StrToInt(address->text()) % 8));
    return;
  }
  f.AppendLog(AddressInvalidText(n));
  tk::SetText(frame, QString());
}

void FixedNumberExit(QLineEdit* edit)
{
  PadToMaxLength(edit, QLatin1Char('0'), PadSide::Front);
}

void PadAllAddresses(Fields& f)
{
  for (int n = 1; n <= kRows; ++n)
    FixedNumberExit(f.edit(Address(n)));
}

bool AddressesUnique(const Fields& f)
{
  // Compared as numbers: the save and the write pad the texts only after
  // this test, and 02004008 and 2004008 are one address in the pager.
  QSet<QString> seen;
  for (int n = 1; n <= kRows; ++n) {
    const QString text = f.edit(Address(n))->text();
    bool number = false;
    const qlonglong value = text.toLongLong(&number, 10);
    seen.insert(number ? QString::number(value) : text);
  }
  return seen.size() == kRows;
}

void AddressExit(Fields& f, int n)
{
  FixedNumberExit(f.edit(Address(n)));
  if (!AddressesUnique(f))
    f.AppendLog(LogMessages[MsgAddressUsed]);
}

void AddrEnClick(Fields& f, int n)
{
  const bool inUse = f.check(AddrEn(n))->isChecked();
  f.widget(Address(n))->setEnabled(inUse);
  f.widget(AutoInc(n))->setEnabled(inUse);
  f.widget(Permission(n))->setEnabled(inUse);
  f.widget(MsgType(n))->setEnabled(inUse);
  for (int t = 0; t < 4; ++t)
    f.widget(Format(n, t))->setEnabled(inUse);
  for (int t = 0; t < 4; ++t)
    f.widget(UrgentCall(n, t))->setEnabled(inUse);
  f.widget(CapcodeName(n))->setEnabled(inUse);
  for (int t = 0; t < 4; ++t) {
    // AddrFormatChange looks at the format alone, so it may decide only for a row in use.
    if (inUse)
      AddrFormatChange(f, n, t);
    else
      f.widget(ToneName(n, t))->setEnabled(false);
  }
  // A row out of use no longer counts as a public address.
  msgtypeChange(f);
}

void AddrFormatChange(Fields& f, int n, int t)
{
  f.widget(ToneName(n, t))->setEnabled(f.list(Format(n, t))->currentIndex() == kAlpha);
}

void Method28aClick(Fields& f)
{
  const bool individual = f.check("method28a")->isChecked();
  for (int t = 0; t < 4; ++t) {
    f.label(QStringLiteral("LblUrgentCall") + kTones[t])->setVisible(individual);
    for (int n = 1; n <= kRows; ++n)
      f.check(UrgentCall(n, t))->setVisible(individual);
  }
  f.label("LblUrgentCallType")->setVisible(!individual);
  f.list("urgcalltype")->setVisible(!individual);
}
