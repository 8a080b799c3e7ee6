/*
 * Attaches the rules to controls looked up by name, through three small helpers and the toolkit's
 * event hooks. Address rows and folders are bound in loops, the single fields one by one. Handlers
 * hold the field set by reference, so it must stay in place for as long as a control can raise an
 * event; row and folder numbers are captured by value, so each handler keeps its own.
 */
#include "settings/rule_bindings.h"

#include "base/toolkit.h"
#include "settings/address_rows.h"
#include "settings/field_names.h"
#include "settings/fields.h"
#include "settings/folders.h"
#include "settings/interlocks.h"
#include "settings/key_filters.h"
#include "settings/range_checks.h"
#include "settings/text_completion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace names;

namespace {

using KeyRuleFn = void (*)(Fields&, QChar&);

void Keys(Fields& f, const QString& name, KeyRuleFn rule)
{
  tk::OnKey(f.edit(name), [&f, rule](QChar& key) { rule(f, key); });
}

void Exit(Fields& f, const QString& name, tk::Rule rule)
{
  tk::OnExit(f.widget(name), std::move(rule));
}

void Complete(Fields& f, const QString& name, void (*completion)(QLineEdit*))
{
  QLineEdit* edit = f.edit(name);
  // A completion needs only the edit itself, so the handler holds that pointer and not the field
  // set.
  tk::OnExit(edit, [edit, completion] { completion(edit); });
}

} // namespace

void BindEditingRules(Fields& f)
{
  // Rows count from 1, folders from 0; a handler passes on the same number its field name was
  // built from.
  for (int n = 1; n <= kRows; ++n) {
    tk::OnChange(f.edit(Address(n)), [&f, n] { AddressChange(f, n); });
    Exit(f, Address(n), [&f, n] { AddressExit(f, n); });
    Keys(f, Address(n), LengthKeyPress);
    tk::OnClick(f.check(AddrEn(n)), [&f, n] { AddrEnClick(f, n); });
    tk::OnPick(f.list(MsgType(n)), [&f] { msgtypeChange(f); });
    for (int t = 0; t < 4; ++t)
      tk::OnPick(f.list(Format(n, t)), [&f, n, t] { AddrFormatChange(f, n, t); });
  }
  tk::OnClick(f.check("method28a"), [&f] { Method28aClick(f); });

  for (int k = 0; k < kFolders; ++k) {
    tk::OnClick(f.check(FolderActive(k)), [&f, k] { pubboxactClick(f, k); });
    Exit(f, FolderLength(k), [&f, k] { pubboxlengthExit(f, k); });
    Keys(f, FolderLength(k), LengthKeyPress);
    Complete(f, FolderTitle(k), FixedStringExit);
  }

  for (const char* name :
       {"contrast", "lcdholdtime", "password", "rangetime", "bs1", "bs3", "TxtPagerNumber"})
    Keys(f, name, LengthKeyPress);
  for (const QString& name : kTonePatterns) {
    Keys(f, name, TonePatternKeyPress);
    Complete(f, name, FixedCodeExit);
  }
  // The password takes digits only and is filled up with trailing zeros, not spaces.
  Complete(f, "password", FixedCodeExit);
  Keys(f, "serial", SerialKeyPress);
  for (const char* name : {"serial", "hellomsg1", "otaKillMsg"})
    Complete(f, name, FixedStringExit);
  Keys(f, "overheatVoltage", HexKeyPress);
  Keys(f, "channelfreq", channelfreqKeyPress);
  Exit(f, "channelfreq", [&f] { channelfreqExit(f); });

  // The handler drops the false returned for an empty field; here only the log line and the focus
  // tell the user.
  Exit(f, "contrast", [&f] { ContrastExit(f); });
  tk::OnChange(f.edit("lcdholdtime"), [&f] { LcdHoldTimeChange(f); });
  Exit(f, "lcdholdtime", [&f] { LcdHoldTimeExit(f); });
  Exit(f, "bs1", [&f] { Bs1Exit(f); });
  Exit(f, "bs3", [&f] { Bs3Exit(f); });

  tk::OnClick(f.check("contrastUnlock"), [&f] { ContrastUnlockClick(f); });
  tk::OnPick(f.list("repeatcallcheck"), [&f] { RepeatCallCheckChange(f); });
  tk::OnClick(f.check("privateFunControl"), [&f] { PrivateFunControlClick(f); });
  tk::OnClick(f.check("otaKillCmd"), [&f] { OtaKillCmdClick(f); });
}
