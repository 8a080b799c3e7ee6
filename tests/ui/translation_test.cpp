// The window in German, its files in English: a CSV written with the German
// catalogue installed is the one written without it and reads back the
// same; and every text the window shows is the catalogue's.

#include "app/main_window.h"
#include "app/series_panel.h"
#include "app/translations.h"
#include "base/shown_text.h"
#include "base/toolkit.h"
#include "files/csv_file.h"
#include "registry/registry.h"
#include "report/print_report.h"
#include "settings/fields.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPicture>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>

namespace {

// The German catalogue for the test's span, the program's English after.
class German {
public:
  German() { installed = InstallTranslations(QLocale(QLocale::German, QLocale::Germany)); }
  ~German() { RemoveTranslations(); }
  German(const German&) = delete;
  German& operator=(const German&) = delete;
  bool installed = false;
};

QByteArray Exported(Fields& f, const QString& path)
{
  EXPECT_TRUE(ExportCsvFile(f, path));
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The catalogue's texts that German says the same ("Normal", "Pager",
// "Hardware", the chips' names): shown as they are, yet translated.
std::set<QString> SameInGerman()
{
  std::set<QString> same;
  QFile file(QStringLiteral(PAGERPROG_TRANSLATIONS "/pagerprog_de.ts"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  QXmlStreamReader xml(&file);
  QString source;
  while (!xml.atEnd()) {
    if (!xml.readNextStartElement())
      continue;
    if (xml.name() == QLatin1String("source"))
      source = xml.readElementText();
    else if (xml.name() == QLatin1String("translation") && xml.readElementText() == source)
      same.insert(source);
  }
  return same;
}

// Every text a widget shows, in the widgets' order, by the widget's name.
std::vector<std::pair<QString, QString>> ShownTexts(QWidget* top)
{
  std::vector<std::pair<QString, QString>> texts;
  const auto add = [&](const QObject* o, const char* what, const QString& text) {
    texts.emplace_back(o->objectName() + QLatin1Char('/') + QLatin1String(what), text);
  };
  QList<QWidget*> widgets = top->findChildren<QWidget*>();
  widgets.prepend(top);
  for (QWidget* w : widgets) {
    add(w, "tip", w->toolTip());
    add(w, "accessible", w->accessibleName());
    if (auto* l = qobject_cast<QLabel*>(w))
      add(w, "text", l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      add(w, "text", b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w))
      add(w, "title", g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w))
      add(w, "placeholder", e->placeholderText());
    if (auto* s = qobject_cast<QSpinBox*>(w))
      add(w, "special", s->specialValueText());
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i)
        add(w, "item", c->itemText(i));
    if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i)
        add(w, "tab", t->tabText(i));
    if (auto* m = qobject_cast<QMenu*>(w))
      add(w, "title", m->title());
    if (qobject_cast<QDockWidget*>(w) != nullptr || qobject_cast<QDialog*>(w) != nullptr)
      add(w, "window title", w->windowTitle());
    for (const QAction* a : w->actions()) {
      add(a, "action", a->text());
      add(a, "action tip", a->toolTip());
    }
  }
  return texts;
}

// Texts that are names, not words: the same in every language.
bool IsAName(const QString& text)
{
  static const QStringList names = {AppTitle, AboutText, QStringLiteral("PrintReport")};
  return names.contains(text) || !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")));
}

// A log line is shown by its catalogue entry, or by the template it was
// made from with its arguments, shown in turn, put in the translation's
// places; what no entry knows stays as it is.
TEST(Translation, ALogLineIsShownByItsTextOrItsTemplate)
{
  const struct {
    const char* english;
    const char* shown;
  } cases[] = {
      {"Operation cancelled.", "Vorgang abgebrochen."},
      {"Saved data to /tmp/a.bin", "Daten gespeichert in /tmp/a.bin"},
      {"Cannot open /dev/ttyUSB0: it is in use by another program: minicom (process 7).",
       "/dev/ttyUSB0 lässt sich nicht öffnen: ein anderes Programm verwendet es: minicom "
       "(Prozess 7)."},
      {"No backup: the pager could not be read. The write goes on.",
       "Keine Sicherung: der Pager ließ sich nicht lesen. Das Schreiben geht weiter."},
      {"Address [3] is invalid. It should be within 8-2007663; 2007672-2045055; 2045064-2097143.",
       "Adresse [3] ist ungültig. Sie muss in 8-2007663; 2007672-2045055; 2045064-2097143 "
       "liegen."},
      {"[2 ttyUSB1] Put a pager in this cradle.",
       "[2 ttyUSB1] Einen Pager in diese Ladeschale legen."},
      {"Cannot open /dev/%2x: no such file.", "/dev/%2x lässt sich nicht öffnen: no such file."},
      {"A line no catalogue knows", "A line no catalogue knows"},
  };
  {
    const German german;
    for (const auto& c : cases)
      EXPECT_EQ(Shown(QString::fromUtf8(c.english)), QString::fromUtf8(c.shown)) << c.english;
  }
  for (const auto& c : cases)
    EXPECT_EQ(Shown(QString::fromUtf8(c.english)), QString::fromUtf8(c.english))
        << "English again once the catalogue is gone";
  // A text of a layer below, made where it happens from its template: a
  // registry that cannot be opened.
  QTemporaryDir dir;
  QFile(dir.filePath("file")).open(QIODevice::WriteOnly);
  const QString where = dir.filePath("file/registry.sqlite");
  QString why;
  EXPECT_EQ(Registry::Open(where, &why), nullptr);
  const German german;
  EXPECT_TRUE(
      Shown(why).startsWith(QStringLiteral("Pager-Register ") + where + QStringLiteral(": ")))
      << why.toStdString();
}

TEST(Translation, ACsvFileIsWrittenAndReadInEnglishWhateverTheWindowShows)
{
  QTemporaryDir dir;
  TForm1 english;
  tk::SelectItem(english.fields().list("msgtype2"), 1);
  tk::SelectItem(english.fields().list("language"), 1);
  const QByteArray file = Exported(english.fields(), dir.filePath("english.csv"));
  ASSERT_FALSE(file.isEmpty());

  const German german;
  ASSERT_TRUE(german.installed);
  TForm1 window;
  ASSERT_NE(window.fields().list("msgtype2")->itemText(1), QStringLiteral("Public"))
      << "the window shows German";
  ASSERT_TRUE(ImportCsvFile(window.fields(), dir.filePath("english.csv")));
  EXPECT_EQ(window.fields().list("msgtype2")->currentIndex(), 1);
  EXPECT_EQ(window.fields().list("language")->currentIndex(), 1);
  EXPECT_EQ(tk::CurrentSource(window.fields().list("msgtype2")), QStringLiteral("Public"));
  EXPECT_EQ(Exported(window.fields(), dir.filePath("german.csv")), file)
      << "the same file, byte for byte";
  // The window's log says it in German; what a sink (the link trace) gets
  // is English.
  QStringList sunk;
  window.fields().SetLogSink([&](const QString& line) { sunk << line; });
  ASSERT_TRUE(ImportCsvFile(window.fields(), dir.filePath("english.csv")));
  ASSERT_FALSE(sunk.isEmpty());
  EXPECT_TRUE(sunk.last().startsWith(QStringLiteral("Loaded data from ")))
      << sunk.last().toStdString();
  const QString view = window.fields().widget("Memo1")->property("plainText").toString();
  EXPECT_TRUE(view.split(QLatin1Char('\n')).last().startsWith(QStringLiteral("Daten geladen aus ")))
      << view.toStdString();
}

// A text the code spells outside the catalogue shows English in the German
// window: each text of the German window is compared with the same
// widget's in the English one.
TEST(Translation, EveryTextTheWindowAndTheReportShowIsTheCatalogues)
{
  const std::set<QString> same = SameInGerman();
  ASSERT_GT(same.size(), 10u);
  const auto texts = [](bool german) {
    std::unique_ptr<German> catalogue = german ? std::make_unique<German>() : nullptr;
    TForm1 window;
    window.ShowSeriesClick();
    std::vector<std::pair<QString, QString>> all = ShownTexts(&window);
    TPrintReport report;
    report.Fill(window.fields());
    // Its captions; its values are the fields' own.
    for (auto& shown : ShownTexts(&report))
      if (shown.first.startsWith(QStringLiteral("Cap_")) ||
          shown.first.startsWith(QStringLiteral("LblHead")) ||
          shown.first.contains(QStringLiteral("Caption")) ||
          shown.first.contains(QStringLiteral("Header")))
        all.push_back(std::move(shown));
    all.emplace_back(QStringLiteral("report/title"), report.title());
    return all;
  };
  const auto english = texts(false);
  const auto german = texts(true);
  ASSERT_EQ(english.size(), german.size());
  QStringList untranslated;
  for (size_t i = 0; i < english.size(); ++i) {
    ASSERT_EQ(english[i].first, german[i].first) << "the same widgets in the same order";
    const QString& text = english[i].second;
    if (text == german[i].second && !IsAName(text) && same.count(text) == 0)
      untranslated << english[i].first + QStringLiteral(": ") + text;
  }
  untranslated.removeDuplicates();
  EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QLatin1Char('\n')).toStdString();
}

// German captions run longer than English ones: the page still holds all
// of the report, whatever its language.
TEST(Translation, TheReportFitsItsPageInGerman)
{
  const German german;
  TForm1 window;
  TPrintReport report;
  report.Fill(window.fields());
  QPicture page;
  QPainter painter(&page);
  report.PaintPage(painter, QRectF(0, 0, TPrintReport::kPageWidth, TPrintReport::kPageHeight));
  painter.end();
  EXPECT_LE(page.boundingRect().bottom(), TPrintReport::kPageHeight);
  EXPECT_LE(page.boundingRect().right(), TPrintReport::kPageWidth);
}

// German captions are longer: the window still takes no more than a
// 1366 x 768 laptop's screen, less a title bar and a task bar, as the
// English one.
TEST(Translation, TheGermanWindowFitsALaptopScreen)
{
  const German german;
  TForm1 window;
  window.show();
  QCoreApplication::processEvents();
  EXPECT_LE(window.sizeHint().width(), 1366);
  EXPECT_LE(window.sizeHint().height(), 768 - 70);
}

} // namespace
