/*
 * Builds the ordered table that ties bits of the pager image to form controls. Plain settings
 * become entries with bits and a control name, while the others are marked by a step that the
 * decoder and the encoder each carry out in their own switch. Both walk the same entries in the
 * same order, so moving one changes when its field's rules run and when its bytes are written.
 */
#include "codec/bindings.h"

#include "settings/field_names.h"

using namespace imagemap;

namespace codec {

namespace {

std::vector<Binding> Build()
{
  std::vector<Binding> t;
  auto check = [&](Bits bits, const QString& name, bool hardware = false) {
    t.push_back({Bind::Check, bits, name, Step::None, hardware, {}});
  };
  auto index = [&](Bits bits, const QString& name, bool hardware = false) {
    t.push_back({Bind::Index, bits, name, Step::None, hardware, {}});
  };
  // A step entry has neither bits nor a name; the code that runs it knows its own fields.
  auto step = [&](Step s, bool hardware = false) {
    t.push_back({Bind::Step, {}, {}, s, hardware, {}});
  };

  step(Step::SerialAndRangeTime);
  check(OutRangeSpecial, "outrangespecial");
  check(LowBatterySpecial, "lowbatteryspecial");
  // The hardware flag puts an entry into the take-over as well; entries without it are touched
  // only by a full decode.
  t.push_back({Bind::Shown, LcdOpa, "lcd_opa", Step::None, true, {}});
  step(Step::UrgentCallType);
  index(LcdOnTime, "lcd_on_time");
  index(LcdOffTime, "lcd_off_time");
  step(Step::Backlight);
  step(Step::TonePatterns);
  index(MsgDispTime, "msgdisptime");
  index(AlertTime, "alerttime");
  step(Step::HoldTime);
  for (int n = 1; n <= names::kRows; ++n)
    index(MsgType(n), names::MsgType(n));
  index(MenuLanguage, "menulanguage");
  index(Language, "language");
  // A contrast the user unlocked and set is the user's, not the pager's.
  t.push_back({Bind::Number, Contrast, "contrast", Step::None, true, "contrastUnlock"});

  index(AutoSpace, "autospace");
  check(RejectBadMsg, "rejectBadMsg");
  index(PubCallNo, "pubcallno");
  // `lowcell` is stored twice; the second copy is the one read last.
  index(LowCellFirst, "lowcell");
  check(UnreadRemind, "unreadRemind");
  index(NumSet, "numset");
  index(PubFolderMode, "pubfoldermode");

  step(Step::Password);
  check(HandProgram, "handProgram");
  check(MsgInfoMode, "msgInfoMode");
  index(DateFormat, "dateformat");
  // The encoder writes both copies from the same list, so they agree after a save.
  index(LowCellSecond, "lowcell");
  check(Ota, "ota");
  index(RepeatCallCheck, "repeatcallcheck");

  index(LcdFosc, "lcd_fosc", true);
  index(LcdTc, "lcd_tc", true);
  index(LcdBias, "lcd_bias", true);

  check(UseInternalBuzzer, "useInternalBuzzer");
  index(CmbNameDisplay, "cmbNameDisplay");
  check(ShowPowerOffMenu, "showPowerOffMenu");
  step(Step::OtaKillCmd);
  check(MostRecentMsg, "mostRecentMsg");
  check(LockVibrate, "lockVibrate");
  check(ChargerBeepRemind, "chargerBeepRemind");
  for (int n = names::kRows; n >= 1; --n)
    check(Permission(n), names::Permission(n));
  step(Step::OverheatVoltage, true);

  step(Step::HelloMessage);
  for (int n = 1; n <= names::kRows; ++n)
    for (int tone = 0; tone < 4; ++tone)
      index(AddrFormat(n, tone), names::Format(n, tone));
  // The encoder checks all folders at this step, so it must stay ahead of the step that stores
  // their slots. Entries above it are already in the image when it refuses.
  step(Step::FolderTitles);
  step(Step::RowSwitches);
  step(Step::Folders);

  index(UrgCallMode, "urgcallmode");
  check(QSound, "qsound");
  check(CapcodeNameDisplay, "capcodeNameDisplay");
  step(Step::PrivateFunControl);
  check(AutoBacklight, "autobacklight");
  check(DelAllWUnread, "delall_w_unread");
  index(DelMenu, "delMenu");
  index(RepeatCallReject, "repeatcallreject");
  // The encoder does nothing here: it stores the spacing together with the frequency further down.
  step(Step::ChannelSpacing);
  index(Pll, "pll", true);
  step(Step::Addresses);

  check(Bs2Option, "bs2_option", true);
  check(EndOfMsg, "end_of_msg", true);
  index(Clko, "clko", true);
  step(Step::Baudrate);
  index(Polarity, "polarity");
  step(Step::Bs3, true);
  step(Step::Bs1, true);
  step(Step::FilterStrength, true);
  step(Step::ErrorRate, true);

  step(Step::OtaKillMessage);
  step(Step::ChannelFrequency);
  step(Step::UrgentCalls);
  // The encoder closes a name with a zero that can fall just behind its field, so a field that
  // follows in the image has to be written later.
  step(Step::ToneNames);
  step(Step::CapcodeNames);
  return t;
}

} // namespace

const std::vector<Binding>& Bindings()
{
  // Built at the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<Binding> table = Build();
  return table;
}

const std::vector<Binding>& Bindings(const PagerModel& model)
{
  // A model without a table of its own leaves the pointer null and gets the family's.
  return model.bindings != nullptr ? *model.bindings : Bindings();
}

} // namespace codec
