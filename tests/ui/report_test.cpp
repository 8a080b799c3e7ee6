// The printed report: its labels filled from the window, and the page as a
// vector PDF.

#include "app/main_window.h"
#include "base/toolkit.h"
#include "report/print_report.h"
#include "settings/field_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Both marks are built from code points, so the comparisons don't depend on the encoding of this
// source.
const QString kYes = QString(QChar(0x221A));
const QString kNo = QString(QChar(0x00D7));

// Each test gets a new window and a new report. `form` must stay declared before `f`, which is a
// reference bound from it during construction.
class Report : public ::testing::Test {
protected:
  TForm1 form;
  Fields& f = form.fields();
  TPrintReport report;

  // A missing label fails the test under its own name and then reads as empty. EXPECT is needed
  // here because gtest's ASSERT macros can't be used in a function that returns a value.
  QString Label(const QString& name)
  {
    QLabel* l = report.label(name);
    EXPECT_NE(l, nullptr) << name.toStdString();
    return l ? l->text() : QString();
  }
};

} // namespace

TEST_F(Report, AddressRowsFollowTheirSwitchAndTheUrgentCallOption)
{
  // Row 2 is switched off but still gets a name and a permission tick, so the blank name and the
  // cross expected below can come only from the switch.
  tk::SetChecked(f.check("addr2en"), false);
  tk::SetText(f.edit("Capcode2Name"), "Night desk");
  tk::SetText(f.edit("Capcode1Name"), "Day desk");
  tk::SetText(f.edit("Capcode1ToneB"), "Fire");
  tk::SetChecked(f.check("permission1"), true);
  tk::SetChecked(f.check("permission2"), true);
  // With this box off, one urgent call type serves every row in use. Item 2 is "C tone", so row 1
  // must show its mark at C and ignore the tick in its own A box.
  tk::SetChecked(f.check("method28a"), false);
  tk::SelectItem(f.list("urgcalltype"), 2);
  tk::SetChecked(f.check("UrgentCall1A"), true);
  report.Fill(f);

  struct Case {
    const char* label;
    QString value;
  };
  // The numbers are the window's own defaults, 8 apart: 2004000 in row 1, 2004008 in row 2. A row
  // out of use still prints its number, while its name, message type and tones go blank.
  const Case cases[] = {
      // Row 1 in use, urgent call type "C tone".
      {"LblCapcode1Check", kYes},
      {"LblCapcode1PN", "2004000"},
      {"LblCapcode1Name", "Day desk"},
      {"LblCapCode1Per", kYes},
      {"LblCapCode1MsgType", "Private"},
      {"LblCapcode1ToneA", "Alpha"},
      {"LblCapcode1ToneAUC", kNo},
      {"LblCapcode1ToneCUC", kYes},
      {"LblCapcode1ToneDUC", kNo},
      {"LblCapcode1ToneBName", "Fire"},
      // Row 2 out of use.
      {"LblCapcode2Check", kNo},
      {"LblCapcode2PN", "2004008"},
      {"LblCapcode2Name", ""},
      {"LblCapCode2Per", kNo},
      {"LblCapCode2MsgType", ""},
      {"LblCapcode2ToneA", ""},
      {"LblCapcode2ToneCUC", kNo},
      {"LblCapcode2ToneAName", ""},
      // Every row in use shows the same tone.
      {"LblCapcode8ToneCUC", kYes},
      {"LblUrgentCallTypeTxt", "C tone"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Label(c.label), c.value) << c.label;

  // One by one: each mark follows its own box; no urgent call type.
  tk::SetChecked(f.check("method28a"), true);
  // Filling the same report a second time must also replace what the first fill left: A turns from
  // cross to mark, C from mark to cross, and the type's text is emptied.
  report.Fill(f);
  EXPECT_EQ(Label("LblCapcode1ToneAUC"), kYes);
  EXPECT_EQ(Label("LblCapcode1ToneCUC"), kNo);
  EXPECT_EQ(Label("LblUrgentCallTypeTxt"), "");
}

TEST_F(Report, FoldersAndSettings)
{
  // Only some of the values expected below are set here. The rest, such as "240 sec" and "FOLDER
  // 15", are the window's defaults, so changing a default means changing this test too.
  tk::SetText(f.edit("serial"), "SN000042");
  tk::SetText(f.edit("TxtPagerNumber"), "17");
  tk::SetText(f.edit("pubbox4"), "NEWS");
  tk::SetText(f.edit("pubboxlength4"), "12");
  tk::SetText(f.edit("channelfreq"), "458.11250");
  tk::SetChecked(f.check("qsound"), true);
  tk::SelectItem(f.list("delMenu"), 0);
  report.Fill(f);
  struct Case {
    const char* label;
    QString value;
  };
  // Folder 4 shows its title and length beside a cross, unlike an address row out of use, whose
  // name is blanked. Folder labels end in a hex digit, so F is folder 15.
  const Case cases[] = {
      {"TxtSerial", "SN000042"},
      {"LblPagerNumberTxt", "17"},
      {"LblFolder4Check", kNo},
      {"LblFolder4Title", "NEWS"},
      {"LblFolder4Len", "12"},
      {"LblFolderFTitle", "FOLDER 15"},
      {"LblRangeTimeTxt", "240 sec"},
      {"LblChannelFreqTxt", "458.11250 MHz@ 25 kHz"},
      {"LblHelloMsgTxt", " KALMO PAGING "},
      {"LblTonePatternUrgentcallTxt", "D1B1"},
      {"LblLCDONTxt", "Disabled"},
      {"LblQuietSoundTxt", kYes},
      {"LblPrivateFunCon", kYes},
      {"LblDelMenuTxt", "Protect, del, del all"},
      {"LblPassWordTxt", "9530"},
      {"LblOtaKillMsgTxt", "PAGER DISABLED! CALL SERVICE PROVIDER!  "},
      {"LblNumericCharSetTxt", "0-9,'NL'U'SP'-]["},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Label(c.label), c.value) << c.label;
}

TEST_F(Report, ThePageIsOneVectorA4PageWithItsText)
{
  report.Fill(f);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("report.pdf");
  ASSERT_TRUE(report.WritePdf(pdf));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_LT(file.size(), 200000) << "text, not one large image";

  // pdfinfo and pdftotext must be installed where the test runs; if one can't be started,
  // waitForFinished returns false and the test stops there.
  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(20000));
  const QString details = QString::fromUtf8(info.readAllStandardOutput());
  // The word boundary keeps a count such as 12 from passing as 1.
  EXPECT_TRUE(details.contains(QRegularExpression("Pages:\\s+1\\b"))) << details.toStdString();
  EXPECT_TRUE(details.contains("A4")) << details.toStdString();

  QProcess text;
  // The final "-" sends the text to standard output, and -layout keeps words that share a line on
  // the page together, which the longer phrases below rely on.
  text.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  for (const char* expected :
       {"M61QX/M62QX Customer Programmer", "Addresses", "Folders", "Settings", "2004056",
        "FOLDER 15", "457.00000 MHz@ 25 kHz", "KALMO PAGING"})
    EXPECT_TRUE(words.contains(expected)) << expected;
}

// The preview, and a PDF printed from it: a page with the report's title.
TEST_F(Report, PreviewPaintsThePageAndReturnsWhenClosed)
{
  // The window is given this fixture's report, so Label() can read what PreviewClick filled in;
  // the test itself never calls Fill.
  form.SetPrintReport(&report);
  tk::SetText(f.edit("serial"), "SN777777");
  QTemporaryDir dir;
  const QString pdf = dir.filePath("printed.pdf");
  bool painted = false;
  // PreviewClick doesn't return while the dialog is open, so the checks are queued beforehand and
  // run from the dialog's own event loop. The reject() at their end is what lets PreviewClick
  // return.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w)) {
        painted = preview->isVisible();
        // Large enough to read: most of the screen's height, a page's width.
        const QRect screen = preview->screen()->availableGeometry();
        // Multiplying before dividing keeps the integer arithmetic exact enough: a screen 1080
        // high asks for a dialog at least 864 high, and that height for a width of at least 518.
        EXPECT_GE(preview->height(), screen.height() * 8 / 10);
        EXPECT_GE(preview->width(), preview->height() * 6 / 10);
        const auto* page = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->zoomMode(), QPrintPreviewWidget::FitInView);
        // The dialog's own printer is turned to a PDF file before printing, so no real printer is
        // needed.
        QPrinter* printer = preview->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        report.Print(*printer);
        preview->reject();
      }
  });
  form.PreviewClick();
  EXPECT_TRUE(painted);
  EXPECT_EQ(Label("TxtSerial"), "SN777777");
  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(20000));
  const QString details = QString::fromUtf8(info.readAllStandardOutput());
  // This title comes from the PDF's document properties, not from the text on the page.
  EXPECT_TRUE(details.contains(QRegularExpression("Title:\\s+M61QX/M62QX Customer Programmer\\n")))
      << details.toStdString();
}

// Every field at its widest: no text is cut, no label leaves the rules'
// width or crosses a rule, no two labels overlap, all on the page.
TEST_F(Report, TheWidestTextsFitTheirLabels)
{
  // What each kind of field can hold; everything else takes any text.
  const QString digits = "0123456789";
  const QString hex = "0123456789ABCDEF";
  QString alnum = digits + "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  QString any;
  // Printable Latin-1 only: the control characters 0x7F to 0x9F are left out.
  for (int c = 0x20; c <= 0xFF; ++c)
    if (c < 0x7F || c >= 0xA0)
      any += QChar(c);
  QMap<QString, QString> kinds = {{"serial", alnum},       {"TxtPagerNumber", digits},
                                  {"lcdholdtime", digits}, {"contrast", digits},
                                  {"rangetime", digits},   {"channelfreq", digits},
                                  {"password", digits}};
  for (int n = 1; n <= 8; ++n)
    kinds[QString("address%1").arg(n)] = digits;
  // The names end in one upper-case hex digit: k = 10 gives "pubboxlengthA".
  for (int k = 0; k < 16; ++k)
    kinds[QString("pubboxlength%1").arg(QString::number(k, 16).toUpper())] = digits;
  for (const char* t : {"A", "B", "C", "D", "Pon", "Lcell", "Ucall"})
    kinds[QString("tonepattern") + t] = hex;

  const QFontMetrics metrics(report.label("TxtSerial")->font());
  // Returns the widest character of a set, the first one on a tie. The null QChar only marks that
  // nothing has been chosen yet.
  auto widest = [&](const QString& chars) {
    QChar best;
    for (QChar c : chars)
      if (best.isNull() || metrics.horizontalAdvance(c) > metrics.horizontalAdvance(best))
        best = c;
    return best;
  };
  // Done before the loop below, so that this text competes when the list's widest item is picked.
  tk::SetItemText(f.list("lowcell"), 1, "120 sec");
  for (const FieldDescriptor& d : FieldTable()) {
    if (d.kind == FieldKind::Text && d.maxLength > 0) {
      auto* edit = f.edit(d.name);
      // Signals are held back so that nothing connected to the field reacts to the filler text.
      // The length limit is set first because QLineEdit cuts text to the limit in force.
      const QSignalBlocker quiet(edit);
      edit->setMaxLength(d.maxLength);
      edit->setText(QString(d.maxLength, widest(kinds.value(d.name, any))));
    } else if (d.kind == FieldKind::List) {
      QComboBox* list = f.list(d.name);
      int best = 0;
      for (int i = 0; i < list->count(); ++i)
        if (metrics.horizontalAdvance(list->itemText(i)) >
            metrics.horizontalAdvance(list->itemText(best)))
          best = i;
      list->setCurrentIndex(best);
    } else if (d.kind == FieldKind::Check) {
      const QSignalBlocker quiet(f.check(d.name));
      f.check(d.name)->setChecked(true);
    }
  }
  // This must follow the loop, which has just ticked every box; left ticked, the type's label
  // would be empty and its width would go untested.
  tk::SetChecked(f.check("method28a"), false); // the urgent call type is shown
  report.Fill(f);

  // Direct children share the report's coordinates, so their boxes can be compared with each other
  // and with the page constants. The count below keeps the loops from passing on an empty list.
  const QList<QLabel*> labels = report.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_GT(labels.size(), 300);
  for (const QLabel* l : labels) {
    SCOPED_TRACE(l->objectName().toStdString() + ": " + l->text().toStdString());
    const QRect box = l->geometry();
    const QFontMetrics own(l->font());
    EXPECT_LE(own.horizontalAdvance(l->text()), box.width());
    if (l->text() == kYes || l->text() == kNo) { // a mark holds either
      EXPECT_LE(std::max(own.horizontalAdvance(kYes), own.horizontalAdvance(kNo)), box.width());
    }
    EXPECT_GE(box.left(), TPrintReport::kRuleLeft);
    // QRect's right() and bottom() are the last pixels inside the box, so a label may end exactly
    // on the limit. Labels that merely touch don't intersect: 0 to 9 and 10 to 19 are apart.
    EXPECT_LE(box.right(), TPrintReport::kRuleRight);
    EXPECT_LT(box.bottom(), TPrintReport::kPageHeight - 40);
    for (const QLabel* other : labels)
      if (other != l && other->geometry().intersects(box))
        ADD_FAILURE() << "overlaps " << other->objectName().toStdString();
  }
  // The rules: none runs through a label.
  QImage page(TPrintReport::kPageWidth, TPrintReport::kPageHeight, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, which would otherwise count as ink.
  page.fill(Qt::white);
  // The texts can go only now, since the width checks above read them.
  for (QLabel* l : labels)
    l->clear(); // nothing but the rules gets drawn
  QPainter painter(&page);
  // The target is as large as the page itself, so one page unit is one pixel and label boxes serve
  // directly as pixel ranges.
  report.PaintPage(painter, QRectF(page.rect()));
  painter.end();
  for (const QLabel* l : labels) {
    // The top and bottom pixel rows are left out, so a rule may run along a label's edge: a box
    // covering rows 100 to 119 is searched from 101 to 118.
    const QRect box = l->geometry().adjusted(0, 1, 0, -1);
    bool inked = false;
    for (int y = box.top(); y <= box.bottom() && !inked; ++y)
      for (int x = box.left(); x <= box.right() && !inked; ++x)
        inked = page.pixelColor(x, y) != Qt::white;
    EXPECT_FALSE(inked) << l->objectName().toStdString() << " lies on a rule";
  }
}
