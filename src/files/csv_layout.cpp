#include "files/csv_layout.h"

namespace csv {

namespace {

Cell E()
{
  return {Cell::Empty, {}};
}
Cell C(const char* name)
{
  return {Cell::Caption, name};
}
Cell L(const char* name)
{
  return {Cell::CaptionColon, name};
}
Cell V(const char* name)
{
  return {Cell::Value, name};
}

// Label, value, nothing more: most settings lines.
SettingsLine One(int line, const char* label, const char* field)
{
  // The closing empty cell puts a comma after the value; CsvColumn ignores a value that no comma
  // follows.
  return {line, {L(label), V(field), E()}};
}

std::vector<SettingsLine> Build()
{
  std::vector<SettingsLine> lines = {
      {40, {L("GroupBox3"), V("hellomsg1")}},
      {41,
       {L("GroupBox4"), L("Label1"), V("tonepatternA"), L("Label2"), V("tonepatternB"), L("Label3"),
        V("tonepatternC"), L("Label4"), V("tonepatternD")}},
      {42,
       {E(), L("LblPowerOn"), V("tonepatternPon"), L("LblLowCell"), V("tonepatternLcell"),
        L("LblUrgentCall"), V("tonepatternUcall")}},
      {43, {L("LblLCDHoldTime"), V("lcdholdtime"), L("L_lcd_on"), V("lcd_on_time"), E()}},
      {44, {L("contrastUnlock"), V("contrast"), L("L_lcd_off"), V("lcd_off_time"), E()}},
      One(45, "LblDateFormat", "dateformat"),
      One(46, "LblAutoSpacing", "autospace"),
      One(47, "LblMsgDisplayTime", "msgdisptime"),
      One(48, "LblAlertTime", "alerttime"),
      One(49, "LblLowCellDelay", "lowcell"),
      {50, {L("L_rangetime"), V("rangetime"), C("L_rangetimeSec"), E()}},
      One(51, "LblPublicCallNo", "pubcallno"),
      One(52, "LblBaudRate", "baudrate"),
      One(53, "LblPolarity", "polarity"),
      {54, {L("LblChannelFreq"), V("channelfreq"), C("LblMHz"), V("channelspace"), E()}},
      One(55, "LblOtaKillMsg", "otaKillMsg"),
      One(56, "L_backlight", "backlight"),
      {57, {L("privateFunControl"), V("privateFunControl"), V("delMenu"), E()}},
      One(58, "LblUrgentCallMode", "urgcallmode"),
      One(59, "LblUrgentCallType", "urgcalltype"),
      One(60, "LblPublicFolderMode", "pubfoldermode"),
      One(61, "LblRepeatCallCheck", "repeatcallcheck"),
      One(62, "LblRepeatCallRejection", "repeatcallreject"),
      One(63, "LblNumericCharSet", "numset"),
      One(64, "LblCharacterSet", "language"),
      One(65, "LblMenuLanguage", "menulanguage"),
      One(66, "LblNameDisplay", "cmbNameDisplay"),
      One(67, "capcodeNameDisplay", "capcodeNameDisplay"),
      One(68, "autobacklight", "autobacklight"),
      One(69, "delall_w_unread", "delall_w_unread"),
      {70, {L("handProgram"), V("handProgram"), L("L_password"), V("password"), E()}},
  };
  // Order matters here: each name takes the next line number and serves as both caption and field.
  const char* boxes[] = {
      "method28a",         "unreadRemind",      "ota",         "qsound",        "outrangespecial",
      "lowbatteryspecial", "chargerBeepRemind", "lockVibrate", "mostRecentMsg", "showPowerOffMenu",
      "rejectBadMsg",      "useInternalBuzzer", "msgInfoMode"};
  int line = 71;
  for (const char* box : boxes)
    lines.push_back(One(line++, box, box));
  // Lines 40 to 42 are padded to the width of the address lines.
  for (SettingsLine& l : lines)
    while (l.line <= 42 && int(l.cells.size()) < kPaddedColumns)
      l.cells.push_back(E());
  return lines;
}

} // namespace

const std::vector<SettingsLine>& SettingsLines()
{
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<SettingsLine> lines = Build();
  return lines;
}

// A null csvLines selects the family's table; otherwise the reference lasts only as long as the
// model's own table.
const std::vector<SettingsLine>& SettingsLines(const PagerModel& model)
{
  return model.csvLines != nullptr ? *model.csvLines : SettingsLines();
}

} // namespace csv
