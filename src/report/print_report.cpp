/*
 * Builds a hidden A4 page out of child labels, fills them from the settings controls and paints
 * them at whatever scale a printer, preview or PDF needs. The constructor lays the parts from top
 * to bottom, each starting where the previous one ended, with widths measured from the field
 * table. Labels are then found by object name, so the names given while laying out and those used
 * while filling have to agree to the letter. Painting reads the labels' geometry and text, the
 * rule heights and the title, so a page should be filled before it is printed or written.
 */
#include "report/print_report.h"

#include "base/shown_text.h"
#include "settings/field_names.h"
#include "settings/field_table.h"
#include "settings/fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <stdexcept>

using namespace names;

namespace {

const QString kYes = QString(QChar(0x221A)); // the tick of the Symbol font's 214
const QString kNo = QString(QChar(0x00D7));  // and its multiplication sign, 180

// The page's printable width between its rules: margins of about 6.4 mm,
// within what office printers reach.
constexpr int kLeft = TPrintReport::kRuleLeft;
constexpr int kRight = TPrintReport::kRuleRight;
// Also used by PaintPage as the margin kept below the last rule when the page has to be shrunk.
constexpr int kTitleTop = 40;
constexpr int kDetailTop = 90;
// The height of every label Add makes. Rows in the address block are stacked in multiples of it.
constexpr int kLineHeight = 14;
constexpr int kMarkWidth = 14;
constexpr int kGap = 8;

// The characters a field can hold, by the kind of field.
QString Characters(const char* kind)
{
  // An empty or unknown kind falls through to the free-text set, which leaves out 0x7F to 0x9F,
  // the control codes: 95 characters from 0x20 to 0x7E and 96 from 0xA0 to 0xFF, 191 in all.
  QString chars;
  const QLatin1String k(kind);
  if (k == QLatin1String("digits"))
    return QStringLiteral("0123456789");
  if (k == QLatin1String("hex"))
    return QStringLiteral("0123456789ABCDEF");
  // Both cases are included because the widest letter may be in either.
  if (k == QLatin1String("alnum")) {
    for (char c = '0'; c <= '9'; ++c)
      chars += QLatin1Char(c);
    for (char c = 'A'; c <= 'Z'; ++c) {
      chars += QLatin1Char(c);
      chars += QChar(QLatin1Char(c)).toLower();
    }
    return chars;
  }
  // Free text: every printable character of the one-byte set.
  for (int c = 0x20; c <= 0xFF; ++c)
    if (c < 0x7F || c >= 0xA0)
      chars += QChar(c);
  return chars;
}

// The title of a model's report: its own, or its name's.
QString TitleOf(const PagerModel& model)
{
  return model.reportTitle != nullptr
             ? QString::fromUtf8(model.reportTitle)
             : Shown(Template(QT_TRANSLATE_NOOP("pagerprog", "%1 Customer Programmer"))
                         .arg(QString::fromUtf8(model.identity.name)));
}

// Reads a control as the user sees it. A null widget, or one that is neither a line edit nor a
// combo box, gives an empty string, so its label is left blank.
QString Text(const Fields& f, const QString& name)
{
  QWidget* w = f.widget(name);
  if (auto* edit = qobject_cast<QLineEdit*>(w))
    return edit->text();
  if (auto* list = qobject_cast<QComboBox*>(w))
    return list->currentText();
  return QString();
}

// The name must belong to a check box: the pointer is used directly, without the empty fallback
// that Text has.
bool Checked(const Fields& f, const QString& name)
{
  return f.check(name)->isChecked();
}

} // namespace

// The font has to be final before the first part is laid, because every width is measured with it
// and the widest characters are cached for it.
TPrintReport::TPrintReport(QWidget* parent) : QWidget(parent)
{
  setObjectName("PrintReport");
  setWindowTitle("PrintReport");
  setFixedSize(kPageWidth, kPageHeight);
  // Metrics close to the sans-serif screen fonts of the form the report
  // was laid out for; fontconfig falls back where the family is missing.
  font_ = font();
  font_.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), font_.family()});
  // A size in pixels, not points, keeps the text in step with the fixed 794 x 1123 layout whatever
  // the screen's resolution.
  font_.setPixelSize(11);
  markFont_ = font_;
  setFont(font_);

  // Every value label is as wide as the widest text its field can hold, so
  // nothing is ever cut; the columns are placed by those widths.
  const int end = LayTitle();
  const int afterAddresses = LayAddresses(end);
  const int afterFolders = LayFolders(afterAddresses);
  // The closing rule goes in after all others, because PaintPage takes the last entry of rules_ as
  // the bottom of the content.
  const int last = LaySettings(afterFolders);
  Rule(last + 4);
  hide();
}

// Measured and shown in the user's language.
int TPrintReport::Width(const QString& text) const
{
  // Add passes its text through Shown as well, so what is measured here is what the label
  // displays. Two pixels are added to the advance.
  return QFontMetrics(font_).horizontalAdvance(Shown(text)) + 2;
}

// Works from the field table rather than from current values, so the layout does not move when the
// page is filled. The kind matters for fields that are not lists.
int TPrintReport::FieldWidth(const QString& name, const char* kind) const
{
  const FieldDescriptor* d = FindField(name);
  // A misspelt name stops the construction of the report here instead of giving a label of the
  // wrong width.
  if (!d)
    throw std::logic_error("no field " + name.toStdString());
  if (d->kind == FieldKind::List) {
    QStringList items = d->items;
    if (name == QLatin1String("lowcell"))
      items << QStringLiteral("120 sec"); // the item's text for newer pagers
    int widest = 0;
    for (const QString& item : items)
      widest = std::max(widest, Width(item));
    return widest;
  }
  // The widest character of each kind, measured once: the report is built
  // at start-up.
  QChar& widest = widestChar_[QLatin1String(kind)];
  // A null character means this kind has not been measured yet. The search starts from a space, so
  // the stored result is not null and later calls skip the loop.
  if (widest.isNull()) {
    const QFontMetrics metrics(font_);
    widest = QLatin1Char(' ');
    for (QChar c : Characters(kind))
      if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest))
        widest = c;
  }
  // For example, a field of at most 7 digits whose widest digit is 6 pixels gets 7 * 6 + 2 = 44
  // pixels, if Shown leaves the text as it is.
  return Width(QString(d->maxLength, widest));
}

// The title itself is not a label: only its text is kept here, and PaintPage draws it. The serial
// number and pager number go on one line below it, and the next part starts at a fixed height.
int TPrintReport::LayTitle()
{
  // A title for the time before Fill, which replaces it with that of the model in the controls.
  title_ = TitleOf(FamilyModel());
  const int y = kTitleTop + 26;
  // The value follows the caption's real width, which depends on the language. QRect::right() is
  // left + width - 1, so a caption 60 wide at 24 ends at 83 and the value starts at 88.
  QLabel* serial =
      Add("LblSerialCaption", QT_TRANSLATE_NOOP("pagerprog", "Serial no. :"), kLeft, y);
  Add("TxtSerial", QString(), serial->geometry().right() + 5, y, FieldWidth("serial", "alnum"));
  // This pair is placed backwards from the right-hand rule. With a number 44 wide and a caption 70
  // wide, the number starts at 770 - 44 = 726 and the caption at 726 - 5 - 70 = 651.
  const int numberWidth = FieldWidth("TxtPagerNumber", "digits");
  const int captionWidth = Width(QT_TRANSLATE_NOOP("pagerprog", "Pager number :"));
  Add("LblPagerNumberCaption", QT_TRANSLATE_NOOP("pagerprog", "Pager number :"),
      kRight - numberWidth - 5 - captionWidth, y);
  Add("LblPagerNumberTxt", QString(), kRight - numberWidth, y, numberWidth);
  return kDetailTop;
}

// Three lines for each row: the address with its switch, permission,
// message type and name; the four tones' formats with their urgent-call
// marks; the four tone names, in four columns across the page.
int TPrintReport::LayAddresses(int y)
{
  Rule(y);
  Add("LblAddressesHeader", QT_TRANSLATE_NOOP("pagerprog", "Addresses"), kLeft, y + 4);
  Rule(y + 20);
  // Each column starts where the one before it ends, so a wider column pushes all those to its
  // right.
  const int colRow = kLeft;
  const int colCheck = colRow + Width("[8]") + 6;
  const int colAddress = colCheck + kMarkWidth + 6;
  // Row 1's fields, and tone 0's below, set the widths for every row, so the field table must not
  // allow longer text in the other rows. The heading counts too, or a long translation would run
  // into the next column.
  const int addressWidth =
      std::max(FieldWidth(Address(1), "digits"), Width(QT_TRANSLATE_NOOP("pagerprog", "PN")));
  const int colPermission = colAddress + addressWidth + kGap;
  const int permissionWidth = Width(QT_TRANSLATE_NOOP("pagerprog", "Permission"));
  const int colMsgType = colPermission + permissionWidth + kGap;
  const int msgTypeWidth =
      std::max(FieldWidth(MsgType(1)), Width(QT_TRANSLATE_NOOP("pagerprog", "Msg type")));
  const int colName = colMsgType + msgTypeWidth + kGap;
  const int nameWidth = FieldWidth(CapcodeName(1));
  // Kept as a double so that the rounding does not add up: 746 / 4 = 186.5 puts the four tone
  // columns at 24, 210, 397 and 583.
  const double toneStride = (kRight - kLeft) / 4.0;
  auto toneColumn = [&](int t) { return kLeft + int(toneStride * t); };
  const int formatWidth = std::max(FieldWidth(Format(1, 0)), Width(QStringLiteral("A Tone")));
  const int toneNameWidth = FieldWidth(ToneName(1, 0));

  const int head = y + 26;
  Add("LblHeadPN", QT_TRANSLATE_NOOP("pagerprog", "PN"), colAddress, head);
  Add("LblHeadPermission", QT_TRANSLATE_NOOP("pagerprog", "Permission"), colPermission, head);
  Add("LblHeadMsgType", QT_TRANSLATE_NOOP("pagerprog", "Msg type"), colMsgType, head);
  Add("LblHeadName", QT_TRANSLATE_NOOP("pagerprog", "Name"), colName, head);
  for (int t = 0; t < 4; ++t) {
    Add(QStringLiteral("LblHeadTone%1").arg(kTones[t]),
        Template(QT_TRANSLATE_NOOP("pagerprog", "%1 Tone")).arg(kTones[t]), toneColumn(t),
        head + kLineHeight);
    // The offset past the format has to match the one used for the marks in the rows below, or the
    // heading no longer stands over them.
    Add(QStringLiteral("LblHeadUC%1").arg(kTones[t]), QT_TRANSLATE_NOOP("pagerprog", "UC"),
        toneColumn(t) + formatWidth + 6, head + kLineHeight);
  }
  // Three lines of 14 and 4 pixels of space make 46. With the part starting at 90, head is 116 and
  // the first row is at 150, so the third is at 150 + 2 * 46 = 242.
  const int rowHeight = 3 * kLineHeight + 4;
  const int first = head + 2 * kLineHeight + 6;
  for (int n = 1; n <= kRows; ++n) {
    const int row = first + rowHeight * (n - 1);
    const QString N = QString::number(n);
    Add("LblCapcode" + N + "Row", "[" + N + "]", colRow, row);
    AddMark("LblCapcode" + N + "Check", colCheck, row);
    Add("LblCapcode" + N + "PN", QString(), colAddress, row, addressWidth);
    // This label and the message type are spelt "CapCode", the others in the row "Capcode". The
    // lookup is case-sensitive, so FillAddressRows must keep the same mix.
    AddMark("LblCapCode" + N + "Per", colPermission + (permissionWidth - kMarkWidth) / 2, row);
    Add("LblCapCode" + N + "MsgType", QString(), colMsgType, row, msgTypeWidth);
    Add("LblCapcode" + N + "Name", QString(), colName, row, nameWidth);
    for (int t = 0; t < 4; ++t) {
      const QString tone = "LblCapcode" + N + "Tone" + kTones[t];
      Add(tone, QString(), toneColumn(t), row + kLineHeight, formatWidth);
      AddMark(tone + "UC", toneColumn(t) + formatWidth + 6, row + kLineHeight);
      Add(tone + "Name", QString(), toneColumn(t), row + 2 * kLineHeight, toneNameWidth);
    }
  }
  return first + rowHeight * kRows;
}

// As many folders on a line as fit, in reading order.
int TPrintReport::LayFolders(int y)
{
  Rule(y);
  Add("LblFoldersHeader", QT_TRANSLATE_NOOP("pagerprog", "Folders"), kLeft, y + 4);
  Rule(y + 20);
  // Measured on a two-digit number so that the marks and titles line up for one-digit folders too.
  // The offsets that follow are relative to the left edge of a folder's block.
  const int numberWidth = Width("[16]");
  const int titleAt = numberWidth + 2 + kMarkWidth + 4;
  const int titleWidth = FieldWidth(FolderTitle(0));
  const int lengthAt = titleAt + titleWidth + 4;
  const int lengthWidth = std::max(FieldWidth(FolderLength(0), "digits"),
                                   Width(QT_TRANSLATE_NOOP("pagerprog", "Length")));
  const int block = lengthAt + lengthWidth;
  // n blocks need n - 1 gaps of 16 pixels between them, hence the extra gap on both sides of the
  // division. Blocks of 170 give (746 + 16) / (170 + 16) = 4 on a line. At least one is taken even
  // if it is too wide, which also keeps the divisions by perLine valid.
  const int perLine = std::max(1, (kRight - kLeft + 2 * kGap) / (block + 2 * kGap));
  // Spreads the blocks so that the last one ends near the right-hand rule: with four of 170 the
  // stride is 576 / 3 = 192, and the last runs from 600 to 770. A single block has no stride,
  // which avoids dividing by zero.
  const int stride = perLine > 1 ? (kRight - kLeft - block) / (perLine - 1) : 0;
  const int head = y + 26;
  for (int c = 0; c < perLine; ++c) {
    const int x = kLeft + stride * c;
    Add(QStringLiteral("LblHeadTitle%1").arg(c + 1), QT_TRANSLATE_NOOP("pagerprog", "Title"),
        x + titleAt, head);
    Add(QStringLiteral("LblHeadLength%1").arg(c + 1), QT_TRANSLATE_NOOP("pagerprog", "Length"),
        x + lengthAt, head);
  }
  // The remainder picks the column and the quotient the line: with four on a line, k = 5 goes to
  // the second column of the second line.
  for (int k = 0; k < kFolders; ++k) {
    const int x = kLeft + stride * (k % perLine);
    const int row = head + 18 + 18 * (k / perLine);
    const QString K = FolderSuffix(k);
    Add("LblFolder" + K + "Number", QStringLiteral("[%1]").arg(k + 1), x, row);
    AddMark("LblFolder" + K + "Check", x + numberWidth + 2, row);
    Add("LblFolder" + K + "Title", QString(), x + titleAt, row, titleWidth);
    Add("LblFolder" + K + "Len", QString(), x + lengthAt, row, lengthWidth);
  }
  // Rounds the number of lines up, so a partly filled last line still gets its 18 pixels.
  return head + 18 + 18 * ((kFolders + perLine - 1) / perLine) + 4;
}

// Places the wrapping pairs first, then the columns of settings, then the kill message. The height
// used depends on the language, since longer captions cause more wrapping.
int TPrintReport::LaySettings(int y)
{
  Rule(y);
  Add("LblSettingsHeader", QT_TRANSLATE_NOOP("pagerprog", "Settings"), kLeft, y + 4);
  Rule(y + 20);
  int line = y + 24;

  // Caption and value pairs in a line that wraps at the right-hand rule.
  int x = kLeft;
  auto pair = [&](const QString& caption, const QString& name, int valueWidth) {
    const int captionWidth = Width(caption) + 3;
    // The first pair on a line stays there even if it is too wide; wrapping it would just leave an
    // empty line above.
    if (x > kLeft && x + captionWidth + valueWidth > kRight) {
      x = kLeft;
      line += 16;
    }
    Add("Cap_" + name, caption, x, line);
    Add(name, QString(), x + captionWidth, line, valueWidth);
    x += captionWidth + valueWidth + kGap;
  };
  pair(QT_TRANSLATE_NOOP("pagerprog", "Hello message :"), "LblHelloMsgTxt",
       FieldWidth("hellomsg1"));
  // Pattern A's width serves for all the tone patterns, so none of the others may be longer in the
  // field table.
  const int tone = FieldWidth("tonepatternA", "hex");
  pair(QT_TRANSLATE_NOOP("pagerprog", "Tone pattern A :"), "LblTonePatternATxt", tone);
  pair(QT_TRANSLATE_NOOP("pagerprog", "B :"), "LblTonePatternBTxt", tone);
  pair(QT_TRANSLATE_NOOP("pagerprog", "C :"), "LblTonePatternCTxt", tone);
  pair(QT_TRANSLATE_NOOP("pagerprog", "D :"), "LblTonePatternDTxt", tone);
  pair(QT_TRANSLATE_NOOP("pagerprog", "Power on :"), "LblTonePatternPoweronTxt", tone);
  pair(QT_TRANSLATE_NOOP("pagerprog", "Low cell :"), "LblTonePatternLowcellTxt", tone);
  pair(QT_TRANSLATE_NOOP("pagerprog", "Urgent call :"), "LblTonePatternUrgentcallTxt", tone);

  // A value, a mark, or a mark or value followed by a second value.
  struct Row {
    QString caption;
    // The object name of the label, not its text; the same holds for second. The caption labels
    // take these names with "Cap_" in front.
    QString value;
    int width = 0; // 0: a mark
    QString second = {};
    int secondWidth = 0;
    QString secondCaption = {};
  };
  // The unit is part of the value's label, so its width, with the spaces that FillSettingsRows
  // puts around it, is added to that of the number.
  const int sec = Width(" " + FindField("rangetime")->suffix);
  const int mhz = Width(" " + FindField("channelfreq")->suffix + " ");
  // QT_TRANSLATE_NOOP only marks the captions; they are translated when Width and Add pass them
  // through Shown. A label named here gets its content from FillSettingsRows, so a new row needs
  // an entry there as well, or it stays empty or crossed.
  const std::vector<std::vector<Row>> columns = {
      {
          {QT_TRANSLATE_NOOP("pagerprog", "LCD hold time :"), "LblLCDHoldtimeTxt",
           FieldWidth("lcdholdtime", "digits"), "LblLCDONTxt", FieldWidth("lcd_on_time"),
           QT_TRANSLATE_NOOP("pagerprog", "LCD  ON :")},
          {QT_TRANSLATE_NOOP("pagerprog", "LCD contrast :"), "LblLCDContrastTxt",
           FieldWidth("contrast", "digits"), "LblLCDOFFTxt", FieldWidth("lcd_off_time"),
           QT_TRANSLATE_NOOP("pagerprog", "LCD OFF :")},
          {QT_TRANSLATE_NOOP("pagerprog", "Date format :"), "LblDateFormatTxt",
           FieldWidth("dateformat")},
          {QT_TRANSLATE_NOOP("pagerprog", "Auto spacing :"), "LblAutoSpaceTxt",
           FieldWidth("autospace")},
          {QT_TRANSLATE_NOOP("pagerprog", "Msg display time :"), "LblMsgDispTimeTxt",
           FieldWidth("msgdisptime")},
          {QT_TRANSLATE_NOOP("pagerprog", "Alert time :"), "LblAlertTimeTxt",
           FieldWidth("alerttime")},
          {QT_TRANSLATE_NOOP("pagerprog", "Low cell delay :"), "LblLowCellDelayTxt",
           FieldWidth("lowcell")},
          {QT_TRANSLATE_NOOP("pagerprog", "Out of range delay :"), "LblRangeTimeTxt",
           FieldWidth("rangetime", "digits") + sec},
          {QT_TRANSLATE_NOOP("pagerprog", "Public call no. :"), "LblPublicCallNoTxt",
           FieldWidth("pubcallno")},
          {QT_TRANSLATE_NOOP("pagerprog", "Baud rate :"), "LblBaudRateTxt", FieldWidth("baudrate")},
          {QT_TRANSLATE_NOOP("pagerprog", "Polarity :"), "LblPolarityTxt", FieldWidth("polarity")},
          {QT_TRANSLATE_NOOP("pagerprog", "Channel freq :"), "LblChannelFreqTxt",
           FieldWidth("channelfreq", "digits") + mhz + FieldWidth("channelspace")},
      },
      {
          {QT_TRANSLATE_NOOP("pagerprog", "Backlight intensity :"), "LblBackLightTxt",
           FieldWidth("backlight")},
          {QT_TRANSLATE_NOOP("pagerprog", "Del menu :"), "LblPrivateFunCon", 0, "LblDelMenuTxt",
           FieldWidth("delMenu")},
          {QT_TRANSLATE_NOOP("pagerprog", "Urgent call mode :"), "LblUrgentCallModeTxt",
           FieldWidth("urgcallmode")},
          {QT_TRANSLATE_NOOP("pagerprog", "Urgent call type :"), "LblUrgentCallTypeTxt",
           FieldWidth("urgcalltype")},
          {QT_TRANSLATE_NOOP("pagerprog", "Public folder mode :"), "LblPublicFolderModeTxt",
           FieldWidth("pubfoldermode")},
          {QT_TRANSLATE_NOOP("pagerprog", "Repeat call check :"), "LblRepeatCallCheckTxt",
           FieldWidth("repeatcallcheck")},
          {QT_TRANSLATE_NOOP("pagerprog", "Repeat call rejection :"), "LblRepeatCallRejectionTxt",
           FieldWidth("repeatcallreject")},
          {QT_TRANSLATE_NOOP("pagerprog", "Numeric char. set :"), "LblNumericCharSetTxt",
           FieldWidth("numset")},
          {QT_TRANSLATE_NOOP("pagerprog", "Character set :"), "LblCharacterSetTxt",
           FieldWidth("language")},
          {QT_TRANSLATE_NOOP("pagerprog", "Menu language :"), "LblMenuLanguageTxt",
           FieldWidth("menulanguage")},
          {QT_TRANSLATE_NOOP("pagerprog", "Display before messages :"), "LblNameDisplayTxt",
           FieldWidth("cmbNameDisplay")},
          {QT_TRANSLATE_NOOP("pagerprog", "Use address names in menu :"),
           "LblCapcodeNameDisplayTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Reception disabled (OTA-kill) :"), "LblOtaKillCmdTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Message info mode :"), "LblMsgInfoModeTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Hand programming :"), "LblHandProgramTxt", 0,
           "LblPassWordTxt", FieldWidth("password", "digits")},
      },
      {
          {QT_TRANSLATE_NOOP("pagerprog", "Auto backlight :"), "LblAutoBackLightTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Del all includes unread messages :"),
           "LblDelall_w_unreadTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Individually assigned urgent calls :"),
           "LblMethod28aTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Remind alert :"), "LblUnreadAlertTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Public folder OTA disable :"), "LblOtaTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Quiet sound :"), "LblQuietSoundTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Out of range special display :"),
           "LblOutRangeSpecialTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Special low battery option :"),
           "LblLowBatterySpecialTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Beep when charger loses power :"),
           "LblChargerBeepRemindTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Lock alert mode to vibrator :"), "LblLockVibrateTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Most recent message mode :"), "LblMostRecentMsgTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Reject corrupted private messages :"),
           "LblRejectBadMsgTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Show power off menu :"), "LblShowPowerOffMenuTxt"},
          {QT_TRANSLATE_NOOP("pagerprog", "Use pager buzzer when charging :"),
           "LblUseInternalBuzzerTxt"},
      },
  };
  // How wide a row's value part is, its second value included.
  auto valueWidth = [&](const Row& r) {
    // A mark followed by a second value 60 wide without a caption needs 14 + 8 + 60 = 82. The sum
    // must match the steps by which the placing loop moves vx.
    int w = r.width > 0 ? r.width : kMarkWidth;
    if (!r.second.isEmpty())
      w += kGap + (r.secondCaption.isEmpty() ? 0 : Width(r.secondCaption) + 3) + r.secondWidth;
    return w;
  };
  // Columns side by side, values lined up after their column's longest
  // caption; a column that would cross the right-hand rule starts a new
  // band under the others.
  int bandTop = line + 22;
  int bandBottom = bandTop;
  int cx = kLeft;
  for (const std::vector<Row>& rows : columns) {
    // The column is measured in full before anything is placed, since both the alignment of its
    // values and the decision to wrap depend on its widest row.
    int captionWidth = 0;
    int valuesWidth = 0;
    for (const Row& r : rows) {
      captionWidth = std::max(captionWidth, Width(r.caption) + 4);
      valuesWidth = std::max(valuesWidth, valueWidth(r));
    }
    // bandBottom holds the lowest end so far, so a new band clears the tallest column and not just
    // the previous one. After columns of 12 and 15 rows it is bandTop + 15 * 16 = bandTop + 240,
    // and the next band starts 6 lower.
    if (cx > kLeft && cx + captionWidth + valuesWidth > kRight) {
      cx = kLeft;
      bandTop = bandBottom + 6;
    }
    int ry = bandTop;
    for (const Row& r : rows) {
      Add("Cap_" + r.value, r.caption, cx, ry);
      int vx = cx + captionWidth;
      if (r.width > 0)
        Add(r.value, QString(), vx, ry, r.width);
      else
        AddMark(r.value, vx, ry);
      // Moves past the first value by its own width, not the column's, so a second value follows
      // its own row closely and need not line up with those of other rows.
      vx += (r.width > 0 ? r.width : kMarkWidth) + kGap;
      if (!r.second.isEmpty()) {
        if (!r.secondCaption.isEmpty()) {
          Add("Cap_" + r.second, r.secondCaption, vx, ry);
          vx += Width(r.secondCaption) + 3;
        }
        Add(r.second, QString(), vx, ry, r.secondWidth);
      }
      ry += 16;
    }
    bandBottom = std::max(bandBottom, ry);
    cx += captionWidth + valuesWidth + 12;
  }

  // The OTA kill message on a line of its own.
  const int last = bandBottom + 6;
  const int captionWidth = Width(QT_TRANSLATE_NOOP("pagerprog", "OTA kill message :")) + 3;
  Add("Cap_LblOtaKillMsgTxt", QT_TRANSLATE_NOOP("pagerprog", "OTA kill message :"), kLeft, last);
  Add("LblOtaKillMsgTxt", QString(), kLeft + captionWidth, last, FieldWidth("otaKillMsg"));
  return last + kLineHeight;
}

// The page owns the label as its parent. Without a width the label is sized to its text, so a
// value label, which is added empty, has to be given one.
QLabel* TPrintReport::Add(const QString& name, const QString& text, int x, int y, int width)
{
  auto* l = new QLabel(Shown(text), this);
  l->setObjectName(name);
  l->setFont(font_);
  l->move(x, y);
  l->setFixedSize(width > 0 ? width : Width(text), kLineHeight);
  return l;
}

// Starts as "no", so before Fill each mark shows a cross rather than a gap.
QLabel* TPrintReport::AddMark(const QString& name, int x, int y)
{
  QLabel* l = Add(name, kNo, x, y, kMarkWidth);
  l->setFont(markFont_);
  return l;
}

// Returns null for an unknown name, and the filling methods use the result unchecked: a name must
// have been laid out before it can be filled.
QLabel* TPrintReport::label(const QString& name) const
{
  return findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

void TPrintReport::SetMark(const QString& name, bool yes)
{
  label(name)->setText(yes ? kYes : kNo);
}

// Writes every value and mark again on each call, so the same page can be refilled without keeping
// anything of the previous settings. The fields must have a model.
void TPrintReport::Fill(const Fields& f)
{
  title_ = TitleOf(*f.model);
  label("TxtSerial")->setText(Text(f, "serial"));
  label("LblPagerNumberTxt")->setText(Text(f, "TxtPagerNumber"));
  FillAddressRows(f);
  FillFolderRows(f);
  FillSettingsRows(f);
}

void TPrintReport::FillAddressRows(const Fields& f)
{
  // Chooses where the urgent-call marks come from: each tone's own check box, or a single tone for
  // all rows.
  const bool individual = Checked(f, "method28a");
  // Compared with the tone number 0 to 3. With index 2, the third tone is marked in each enabled
  // row; with no selection the index is -1 and no tone is marked.
  const int urgentTone = f.list("urgcalltype")->currentIndex();
  for (int n = 1; n <= kRows; ++n) {
    const QString N = QString::number(n);
    // A disabled row still shows its address, but its other texts are blanked and its marks
    // crossed, so leftover settings do not look active.
    const bool inUse = Checked(f, AddrEn(n));
    SetMark("LblCapcode" + N + "Check", inUse);
    label("LblCapcode" + N + "PN")->setText(Text(f, Address(n)));
    label("LblCapcode" + N + "Name")->setText(inUse ? Text(f, CapcodeName(n)) : QString());
    SetMark("LblCapCode" + N + "Per", inUse && Checked(f, Permission(n)));
    label("LblCapCode" + N + "MsgType")->setText(inUse ? Text(f, MsgType(n)) : QString());
    for (int t = 0; t < 4; ++t) {
      const QString tone = "LblCapcode" + N + "Tone" + kTones[t];
      label(tone)->setText(inUse ? Text(f, Format(n, t)) : QString());
      const bool urgent = individual ? Checked(f, UrgentCall(n, t)) : t == urgentTone;
      SetMark(tone + "UC", inUse && urgent);
      label(tone + "Name")->setText(inUse ? Text(f, ToneName(n, t)) : QString());
    }
  }
}

// Unlike an address row, an inactive folder keeps its title and length on the page; just its mark
// tells it apart.
void TPrintReport::FillFolderRows(const Fields& f)
{
  for (int k = 0; k < kFolders; ++k) {
    const QString K = FolderSuffix(k);
    SetMark("LblFolder" + K + "Check", Checked(f, FolderActive(k)));
    label("LblFolder" + K + "Title")->setText(Text(f, FolderTitle(k)));
    label("LblFolder" + K + "Len")->setText(Text(f, FolderLength(k)));
  }
}

void TPrintReport::FillSettingsRows(const Fields& f)
{
  // Label on the left, control on the right. A value that joins several controls or depends on
  // another setting is handled after the loop instead.
  const std::pair<const char*, const char*> texts[] = {
      {"LblHelloMsgTxt", "hellomsg1"},
      {"LblTonePatternATxt", "tonepatternA"},
      {"LblTonePatternBTxt", "tonepatternB"},
      {"LblTonePatternCTxt", "tonepatternC"},
      {"LblTonePatternDTxt", "tonepatternD"},
      {"LblTonePatternPoweronTxt", "tonepatternPon"},
      {"LblTonePatternLowcellTxt", "tonepatternLcell"},
      {"LblTonePatternUrgentcallTxt", "tonepatternUcall"},
      {"LblLCDHoldtimeTxt", "lcdholdtime"},
      {"LblLCDONTxt", "lcd_on_time"},
      {"LblLCDContrastTxt", "contrast"},
      {"LblLCDOFFTxt", "lcd_off_time"},
      {"LblDateFormatTxt", "dateformat"},
      {"LblAutoSpaceTxt", "autospace"},
      {"LblMsgDispTimeTxt", "msgdisptime"},
      {"LblAlertTimeTxt", "alerttime"},
      {"LblLowCellDelayTxt", "lowcell"},
      {"LblPublicCallNoTxt", "pubcallno"},
      {"LblBaudRateTxt", "baudrate"},
      {"LblPolarityTxt", "polarity"},
      {"LblOtaKillMsgTxt", "otaKillMsg"},
      {"LblBackLightTxt", "backlight"},
      {"LblDelMenuTxt", "delMenu"},
      {"LblUrgentCallModeTxt", "urgcallmode"},
      {"LblPublicFolderModeTxt", "pubfoldermode"},
      {"LblRepeatCallCheckTxt", "repeatcallcheck"},
      {"LblRepeatCallRejectionTxt", "repeatcallreject"},
      {"LblNumericCharSetTxt", "numset"},
      {"LblCharacterSetTxt", "language"},
      {"LblMenuLanguageTxt", "menulanguage"},
      {"LblNameDisplayTxt", "cmbNameDisplay"},
      {"LblPassWordTxt", "password"},
  };
  for (const auto& [labelName, field] : texts)
    label(labelName)->setText(Text(f, field));
  label("LblRangeTimeTxt")
      ->setText(Text(f, "rangetime") + ' ' + Shown(f.caption("L_rangetimeSec")));
  label("LblChannelFreqTxt")
      ->setText(Text(f, "channelfreq") + ' ' + Shown(f.caption("LblMHz")) + ' ' +
                Text(f, "channelspace"));
  // Blank when urgent calls are assigned individually, because FillAddressRows then ignores this
  // list.
  label("LblUrgentCallTypeTxt")
      ->setText(Checked(f, "method28a") ? QString() : Text(f, "urgcalltype"));

  // Each control here must be a check box, as Checked requires.
  const std::pair<const char*, const char*> marks[] = {
      {"LblPrivateFunCon", "privateFunControl"},
      {"LblCapcodeNameDisplayTxt", "capcodeNameDisplay"},
      {"LblOtaKillCmdTxt", "otaKillCmd"},
      {"LblMsgInfoModeTxt", "msgInfoMode"},
      {"LblAutoBackLightTxt", "autobacklight"},
      {"LblDelall_w_unreadTxt", "delall_w_unread"},
      {"LblHandProgramTxt", "handProgram"},
      {"LblMethod28aTxt", "method28a"},
      {"LblUnreadAlertTxt", "unreadRemind"},
      {"LblOtaTxt", "ota"},
      {"LblQuietSoundTxt", "qsound"},
      {"LblOutRangeSpecialTxt", "outrangespecial"},
      {"LblLowBatterySpecialTxt", "lowbatteryspecial"},
      {"LblChargerBeepRemindTxt", "chargerBeepRemind"},
      {"LblLockVibrateTxt", "lockVibrate"},
      {"LblMostRecentMsgTxt", "mostRecentMsg"},
      {"LblRejectBadMsgTxt", "rejectBadMsg"},
      {"LblShowPowerOffMenuTxt", "showPowerOffMenu"},
      {"LblUseInternalBuzzerTxt", "useInternalBuzzer"},
  };
  for (const auto& [labelName, box] : marks)
    SetMark(labelName, Checked(f, box));
}

void TPrintReport::PaintPage(QPainter& painter, const QRectF& target) const
{
  // The caller's transform, pen and font are put back by the restore at the end.
  painter.save();
  // Fit the 794 x 1123 page into the target, keeping its proportions.
  double scale = std::min(target.width() / kPageWidth, target.height() / kPageHeight);
  // The page sits at the target's top left: where the proportions differ, the spare space is at
  // the right or the bottom.
  painter.translate(target.topLeft());
  // Captions longer than the English ones (a translation) can push the
  // last lines past the sheet: the page is then shrunk to hold them all,
  // centred, with the margin it has at the top below them too.
  const int bottom = rules_.empty() ? kPageHeight : rules_.back() + kTitleTop;
  if (bottom > kPageHeight) {
    const double shrink = double(kPageHeight) / bottom;
    // The painter is not scaled yet, so the shift is converted with the scale before shrinking.
    // With the last rule at 1208, bottom is 1248, shrink about 0.9, and the page moves right by
    // about 40 of its own pixels.
    painter.translate(kPageWidth * (1 - shrink) / 2 * scale, 0);
    scale *= shrink;
  }
  painter.scale(scale, scale);
  painter.setPen(Qt::black);

  QFont title = font_;
  title.setPixelSize(19);
  title.setBold(true);
  painter.setFont(title);
  // Centred over the full page width. The box ends at 40 + 24 = 64, just above the serial number
  // line at 66.
  painter.drawText(QRect(0, kTitleTop, kPageWidth, 24), Qt::AlignHCenter | Qt::AlignTop, title_);

  // The width is in page units and scales with the page, so the rules keep their weight relative
  // to the text.
  painter.setPen(QPen(Qt::black, 0.8));
  for (int y : rules_)
    painter.drawLine(QPointF(kLeft, y), QPointF(kRight, y));

  painter.setPen(Qt::black);
  // Direct children are exactly the labels Add made. They are read without being shown, so the
  // widget can stay hidden.
  for (const QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (l->text().isEmpty())
      continue;
    painter.setFont(l->font());
    // Text as text: one line, clipped to the label's width like a label.
    painter.drawText(QRectF(l->geometry()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     l->text());
  }
  painter.restore();
}

void TPrintReport::Print(QPagedPaintDevice& device) const
{
  QPainter painter(&device);
  // The size is in the device's own units, so PaintPage fits the page to any resolution.
  const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
  PaintPage(painter, page);
}

// Takes the title as it stands, so Fill has to come first for the document to carry the current
// model's title.
void TPrintReport::SetUpPrinter(QPrinter& printer) const
{
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setDocName(title_);
}

bool TPrintReport::WritePdf(const QString& path) const
{
  QPdfWriter pdf(path);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(QPageLayout::Portrait);
  // Without margins the writer's width and height cover the whole sheet; the layout already keeps
  // its own distance from the edges.
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  // At 96 per inch A4 measures about 794 x 1123 units, so the page is painted at a scale of about
  // 1. It must be set before the width and height are read below.
  pdf.setResolution(96);
  pdf.setTitle(title_);
  QPainter painter;
  // Fails when the file cannot be opened for writing; nothing is painted then.
  if (!painter.begin(&pdf))
    return false;
  PaintPage(painter, QRectF(0, 0, pdf.width(), pdf.height()));
  // Ends the painting explicitly so that its result can be returned, while the writer still
  // exists.
  return painter.end();
}
