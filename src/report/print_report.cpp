#include "report/print_report.h"

#include "settings/field_names.h"
#include "settings/fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

using namespace names;

namespace {

const QString kYes = QString(QChar(0x221A)); // the tick of the Symbol font's 214
const QString kNo = QString(QChar(0x00D7));  // and its multiplication sign, 180

constexpr int kLeft = 40;
constexpr int kRight = 754;
constexpr int kTitleTop = 40;
constexpr int kDetailTop = 90;
constexpr int kDetailHeight = 712;
constexpr int kLineHeight = 14;

// Address table columns.
constexpr int kColRow = kLeft;
constexpr int kColCheck = 70;
constexpr int kColAddress = 90;
constexpr int kColPermission = 160;
constexpr int kColMsgType = 222;
constexpr int ToneColumn(int t)
{
  return 280 + 118 * t;
}
constexpr int UrgentColumn(int t)
{
  return 352 + 118 * t;
}

QString Text(const Fields& f, const QString& name)
{
  QWidget* w = f.widget(name);
  if (auto* edit = qobject_cast<QLineEdit*>(w))
    return edit->text();
  if (auto* list = qobject_cast<QComboBox*>(w))
    return list->currentText();
  return QString();
}

bool Checked(const Fields& f, const QString& name)
{
  return f.check(name)->isChecked();
}

} // namespace

TPrintReport::TPrintReport(QWidget* parent) : QWidget(parent)
{
  setObjectName("PrintReport");
  setWindowTitle("PrintReport");
  setFixedSize(kPageWidth, kPageHeight);
  // Metrics close to the sans-serif screen fonts of the form the report
  // was laid out for; fontconfig falls back where the family is missing.
  font_ = font();
  font_.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), font_.family()});
  font_.setPixelSize(11);
  markFont_ = font_;
  setFont(font_);

  // TitleBand1.
  title_ = QStringLiteral("M61QX/M62QX Customer Programmer");
  Add("LblSerialCaption", "Serial no. :", kLeft, kTitleTop + 26);
  Add("TxtSerial", QString(), kLeft + 70, kTitleTop + 26, 120);
  Add("LblPagerNumberCaption", "Pager number :", 560, kTitleTop + 26);
  Add("LblPagerNumberTxt", QString(), 650, kTitleTop + 26, 100);

  // DetailBand1: addresses.
  int y = kDetailTop;
  Rule(y);
  Add("LblAddressesHeader", "Addresses", kLeft, y + 4);
  Rule(y + 20);
  const int headerY = y + 26;
  Add("LblHeadPN", "PN", kColAddress, headerY);
  Add("LblHeadPermission", "Permission", kColPermission - 8, headerY);
  Add("LblHeadMsgType", "Msg type", kColMsgType, headerY);
  for (int t = 0; t < 4; ++t) {
    Add(QStringLiteral("LblHeadTone%1").arg(kTones[t]), QStringLiteral("%1 Tone").arg(kTones[t]),
        ToneColumn(t), headerY);
    Add(QStringLiteral("LblHeadUC%1").arg(kTones[t]), "UC", UrgentColumn(t), headerY);
  }
  for (int n = 1; n <= kRows; ++n) {
    const int row = headerY + 20 + 32 * (n - 1);
    const QString N = QString::number(n);
    Add("LblCapcode" + N + "Row", "[" + N + "]", kColRow, row);
    AddMark("LblCapcode" + N + "Check", kColCheck, row);
    Add("LblCapcode" + N + "PN", QString(), kColAddress, row, 70);
    AddMark("LblCapCode" + N + "Per", kColPermission + 14, row);
    Add("LblCapCode" + N + "MsgType", QString(), kColMsgType, row, 56);
    Add("LblCapcode" + N + "Name", QString(), kColAddress, row + kLineHeight, 180);
    for (int t = 0; t < 4; ++t) {
      const QString tone = "LblCapcode" + N + "Tone" + kTones[t];
      Add(tone, QString(), ToneColumn(t), row, 64);
      AddMark(tone + "UC", UrgentColumn(t) + 2, row);
      Add(tone + "Name", QString(), ToneColumn(t), row + kLineHeight, 112);
    }
  }

  // Folders: five per line, in reading order.
  y = headerY + 20 + 32 * kRows;
  Rule(y);
  Add("LblFoldersHeader", "Folders", kLeft, y + 4);
  Rule(y + 20);
  const int folderHead = y + 26;
  for (int c = 0; c < 5; ++c) {
    const int x = kLeft + 143 * c;
    Add(QStringLiteral("LblHeadTitle%1").arg(c + 1), "Title", x + 42, folderHead);
    Add(QStringLiteral("LblHeadLength%1").arg(c + 1), "Length", x + 104, folderHead);
  }
  for (int k = 0; k < kFolders; ++k) {
    const int x = kLeft + 143 * (k % 5);
    const int row = folderHead + 18 + 18 * (k / 5);
    const QString K = FolderSuffix(k);
    Add("LblFolder" + K + "Number", QStringLiteral("[%1]").arg(k + 1), x, row);
    AddMark("LblFolder" + K + "Check", x + 28, row);
    Add("LblFolder" + K + "Title", QString(), x + 42, row, 62);
    Add("LblFolder" + K + "Len", QString(), x + 110, row, 24);
  }

  // Settings.
  y = folderHead + 18 + 18 * 4 + 6;
  Rule(y);
  Add("LblSettingsHeader", "Settings", kLeft, y + 4);
  Rule(y + 20);
  int line = y + 24;
  int x = kLeft;
  const QFontMetrics metrics(font_);
  auto pair = [&](const QString& caption, const QString& name, int valueWidth) {
    const int captionWidth = metrics.horizontalAdvance(caption) + 5;
    Add("Cap_" + name, caption, x, line);
    Add(name, QString(), x + captionWidth, line, valueWidth);
    x += captionWidth + valueWidth + 6;
  };
  pair("Hello message :", "LblHelloMsgTxt", 86);
  pair("Tone pattern A :", "LblTonePatternATxt", 30);
  pair("B :", "LblTonePatternBTxt", 30);
  pair("C :", "LblTonePatternCTxt", 30);
  pair("D :", "LblTonePatternDTxt", 30);
  pair("Power on :", "LblTonePatternPoweronTxt", 30);
  pair("Low cell :", "LblTonePatternLowcellTxt", 30);
  pair("Urgent call :", "LblTonePatternUrgentcallTxt", 30);

  const int columnsTop = line + 18;
  struct Row {
    const char* caption;
    const char* value;
    bool mark = false;
    const char* second = nullptr;        // a second value on the line
    const char* secondCaption = nullptr; // with its own caption
  };
  // Values line up after the longest caption of their column.
  // Returns where the column ends.
  auto column = [&](int cx, const std::vector<Row>& rows, int valueSpan) {
    int captionWidth = 0;
    for (const Row& r : rows)
      captionWidth = std::max(captionWidth, metrics.horizontalAdvance(r.caption) + 6);
    int ry = columnsTop;
    for (const Row& r : rows) {
      Add(QStringLiteral("Cap_") + r.value, r.caption, cx, ry);
      if (r.mark)
        AddMark(r.value, cx + captionWidth, ry);
      else
        Add(r.value, QString(), cx + captionWidth, ry, r.second ? 24 : valueSpan);
      if (r.second && r.secondCaption) {
        const int at = cx + captionWidth + 26;
        Add(QStringLiteral("Cap_") + r.second, r.secondCaption, at, ry);
        Add(r.second, QString(), at + metrics.horizontalAdvance(r.secondCaption) + 5, ry, 50);
      } else if (r.second) {
        Add(r.second, QString(), cx + captionWidth + 16, ry, valueSpan - 16);
      }
      ry += 16;
    }
    return cx + captionWidth + valueSpan;
  };
  const int middle =
      10 + column(kLeft,
                  {{"LCD hold time :", "LblLCDHoldtimeTxt", false, "LblLCDONTxt", "LCD  ON :"},
                   {"LCD contrast :", "LblLCDContrastTxt", false, "LblLCDOFFTxt", "LCD OFF :"},
                   {"Date format :", "LblDateFormatTxt"},
                   {"Auto spacing :", "LblAutoSpaceTxt"},
                   {"Msg display time :", "LblMsgDispTimeTxt"},
                   {"Alert time :", "LblAlertTimeTxt"},
                   {"Low cell delay :", "LblLowCellDelayTxt"},
                   {"Out of range delay :", "LblRangeTimeTxt"},
                   {"Public call no. :", "LblPublicCallNoTxt"},
                   {"Baud rate :", "LblBaudRateTxt"},
                   {"Polarity :", "LblPolarityTxt"},
                   {"Channel freq :", "LblChannelFreqTxt"}},
                  124);
  const int right = 10 + column(middle,
                                {{"Backlight intensity :", "LblBackLightTxt"},
                                 {"Del menu :", "LblPrivateFunCon", true, "LblDelMenuTxt"},
                                 {"Urgent call mode :", "LblUrgentCallModeTxt"},
                                 {"Urgent call type :", "LblUrgentCallTypeTxt"},
                                 {"Public folder mode :", "LblPublicFolderModeTxt"},
                                 {"Repeat call check :", "LblRepeatCallCheckTxt"},
                                 {"Repeat call rejection :", "LblRepeatCallRejectionTxt"},
                                 {"Numeric char. set :", "LblNumericCharSetTxt"},
                                 {"Character set :", "LblCharacterSetTxt"},
                                 {"Menu language :", "LblMenuLanguageTxt"},
                                 {"Display before messages :", "LblNameDisplayTxt"},
                                 {"Use address names in menu :", "LblCapcodeNameDisplayTxt", true},
                                 {"Reception disabled (OTA-kill) :", "LblOtaKillCmdTxt", true},
                                 {"Message info mode :", "LblMsgInfoModeTxt", true}},
                                110);
  column(right,
         {{"Auto backlight :", "LblAutoBackLightTxt", true},
          {"Del all includes unread messages :", "LblDelall_w_unreadTxt", true},
          {"Hand programming :", "LblHandProgramTxt", true, "LblPassWordTxt"},
          {"Individually assigned urgent calls :", "LblMethod28aTxt", true},
          {"Remind alert :", "LblUnreadAlertTxt", true},
          {"Public folder OTA disable :", "LblOtaTxt", true},
          {"Quiet sound :", "LblQuietSoundTxt", true},
          {"Out of range special display :", "LblOutRangeSpecialTxt", true},
          {"Special low battery option :", "LblLowBatterySpecialTxt", true},
          {"Beep when charger loses power :", "LblChargerBeepRemindTxt", true},
          {"Lock alert mode to vibrator :", "LblLockVibrateTxt", true},
          {"Most recent message mode :", "LblMostRecentMsgTxt", true},
          {"Reject corrupted private messages :", "LblRejectBadMsgTxt", true},
          {"Show power off menu :", "LblShowPowerOffMenuTxt", true},
          {"Use pager buzzer when charging :", "LblUseInternalBuzzerTxt", true}},
         50);
  // The OTA kill message: a wide label on the band's last row.
  const int last = kDetailTop + kDetailHeight - 16;
  Add("Cap_LblOtaKillMsgTxt", "OTA kill message :", kLeft, last);
  Add("LblOtaKillMsgTxt", QString(), kLeft + metrics.horizontalAdvance("OTA kill message :") + 5,
      last, 300);
  Rule(kDetailTop + kDetailHeight);
  hide();
}

QLabel* TPrintReport::Add(const QString& name, const QString& text, int x, int y, int width)
{
  auto* l = new QLabel(text, this);
  l->setObjectName(name);
  l->setFont(font_);
  l->move(x, y);
  l->setFixedSize(width > 0 ? width : QFontMetrics(font_).horizontalAdvance(text) + 4, kLineHeight);
  return l;
}

QLabel* TPrintReport::AddMark(const QString& name, int x, int y)
{
  QLabel* l = Add(name, kNo, x, y, 14);
  l->setFont(markFont_);
  return l;
}

QLabel* TPrintReport::label(const QString& name) const
{
  return findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

void TPrintReport::SetMark(const QString& name, bool yes)
{
  label(name)->setText(yes ? kYes : kNo);
}

void TPrintReport::Fill(const Fields& f)
{
  label("TxtSerial")->setText(Text(f, "serial"));
  label("LblPagerNumberTxt")->setText(Text(f, "TxtPagerNumber"));
  FillAddressRows(f);
  FillFolderRows(f);
  FillSettingsRows(f);
}

void TPrintReport::FillAddressRows(const Fields& f)
{
  const bool individual = Checked(f, "method28a");
  const int urgentTone = f.list("urgcalltype")->currentIndex();
  for (int n = 1; n <= kRows; ++n) {
    const QString N = QString::number(n);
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
  label("LblRangeTimeTxt")->setText(Text(f, "rangetime") + ' ' + f.caption("L_rangetimeSec"));
  label("LblChannelFreqTxt")
      ->setText(Text(f, "channelfreq") + ' ' + f.caption("LblMHz") + ' ' + Text(f, "channelspace"));
  label("LblUrgentCallTypeTxt")
      ->setText(Checked(f, "method28a") ? QString() : Text(f, "urgcalltype"));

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
  painter.save();
  // Fit the 794 x 1123 page into the target, keeping its proportions.
  const double scale = std::min(target.width() / kPageWidth, target.height() / kPageHeight);
  painter.translate(target.topLeft());
  painter.scale(scale, scale);
  painter.setPen(Qt::black);

  QFont title = font_;
  title.setPixelSize(19);
  title.setBold(true);
  painter.setFont(title);
  painter.drawText(QRect(0, kTitleTop, kPageWidth, 24), Qt::AlignHCenter | Qt::AlignTop, title_);

  painter.setPen(QPen(Qt::black, 0.8));
  for (int y : rules_)
    painter.drawLine(QPointF(kLeft, y), QPointF(kRight, y));

  painter.setPen(Qt::black);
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
  const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
  PaintPage(painter, page);
}

bool TPrintReport::WritePdf(const QString& path) const
{
  QPdfWriter pdf(path);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(QPageLayout::Portrait);
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setResolution(96);
  pdf.setTitle("M61QX/M62QX Customer Programmer");
  QPainter painter;
  if (!painter.begin(&pdf))
    return false;
  PaintPage(painter, QRectF(0, 0, pdf.width(), pdf.height()));
  return painter.end();
}
