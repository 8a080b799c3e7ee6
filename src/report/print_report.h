#pragma once

// The one-page report of the settings: a fixed A4 page (794 x 1123 pixels
// at 96 per inch) of captions and value labels, filled from the main
// window's controls, previewed and printed as vector text.

#include <QHash>
#include <QWidget>

class QPrinter;

class Fields;
class QLabel;
class QPainter;
class QPagedPaintDevice;

class TPrintReport : public QWidget {
public:
  static constexpr int kPageWidth = 794;
  static constexpr int kPageHeight = 1123;
  // The rules across the page run between these.
  static constexpr int kRuleLeft = 24;
  static constexpr int kRuleRight = 770;

  explicit TPrintReport(QWidget* parent = nullptr);

  // PreviewClick's filling: serial number and pager number, then the rows.
  void Fill(const Fields& f);
  void FillAddressRows(const Fields& f);
  void FillFolderRows(const Fields& f);
  void FillSettingsRows(const Fields& f);

  // The label of that name on the page.
  QLabel* label(const QString& name) const;
  // Paints the page scaled into the painter's device (text stays text).
  void PaintPage(QPainter& painter, const QRectF& target) const;
  // Paints the page onto a printer or PDF writer, scaled to its page.
  void Print(QPagedPaintDevice& device) const;
  // Writes the page as a one-page A4 PDF; false when it cannot.
  bool WritePdf(const QString& path) const;
  // A4 portrait, and the report's title as the document's name: the title
  // of a PDF printed from the preview.
  void SetUpPrinter(QPrinter& printer) const;
  const QString& title() const { return title_; }

private:
  // The page's parts, each from its top; each returns where the next begins.
  int LayTitle();
  int LayAddresses(int y);
  int LayFolders(int y);
  int LaySettings(int y);
  // The text's width in the report's font, and the widest text a field of
  // the field table can hold: its widest item, or its maximum length of the
  // widest character of its kind ("digits", "hex", "alnum", or any text).
  int Width(const QString& text) const;
  int FieldWidth(const QString& name, const char* kind = "") const;

  QLabel* Add(const QString& name, const QString& text, int x, int y, int width = 0);
  QLabel* AddMark(const QString& name, int x, int y);
  void Rule(int y) { rules_.push_back(y); }
  void SetMark(const QString& name, bool yes);

  QFont font_;
  mutable QHash<QString, QChar> widestChar_;
  QFont markFont_;
  std::vector<int> rules_;
  QString title_;
};
