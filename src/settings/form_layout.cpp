#include "settings/form_layout.h"

#include "base/shown_text.h"
#include "base/toolkit.h"
#include "settings/column_flow.h"
#include "settings/field_list.h"
#include "settings/field_table.h"
#include "settings/fields.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QFont FontFor(FieldFont kind, const QFont& base)
{
  QFont font = base;
  switch (kind) {
  case FieldFont::Normal:
    break;
  case FieldFont::Fixed:
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    break;
  case FieldFont::LargeBoldFixed:
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(14);
    font.setBold(true);
    break;
  case FieldFont::Notice:
    font.setPointSize(16);
    font.setBold(true);
    break;
  }
  return font;
}

// Fonts and character widths by kind, looked up once for the whole form
// rather than for each of its hundreds of controls. A normal control keeps
// the font it inherits (no font of its own set); so does every control of
// a form nobody sees.
class FontBook {
public:
  explicit FontBook(FormUse use) : apply_(use == FormUse::Shown) {}
  void Apply(QWidget* w, FieldFont kind)
  {
    if (kind == FieldFont::Normal || !apply_)
      return;
    Entry& e = entries_[int(kind)];
    if (!e.made) {
      e.font = FontFor(kind, w->font());
      e.made = true;
    }
    w->setFont(e.font);
  }
  // The width of a text field's longest text of `chars` characters: of the
  // widest digit where it holds numbers, of average characters where it
  // holds words, of any character in a fixed font. Measured as one string:
  // characters' widths are fractions, which add up.
  int TextWidth(const QWidget* edit, FieldFont kind, bool numbers, int chars)
  {
    Entry& e = entries_[int(kind)];
    QChar& widest = numbers ? e.widestDigit : e.widest;
    const QFontMetrics fm(edit->font());
    if (widest.isNull()) {
      widest = QLatin1Char('M');
      if (kind == FieldFont::Normal && numbers) {
        widest = QLatin1Char('0');
        for (const QChar c : QStringLiteral("0123456789ABCDEF.x"))
          if (fm.horizontalAdvance(c) > fm.horizontalAdvance(widest))
            widest = c;
      }
    }
    if (kind == FieldFont::Normal && !numbers)
      return (fm.averageCharWidth() + 1) * chars;
    return fm.horizontalAdvance(QString(chars, widest));
  }

private:
  struct Entry {
    bool made = false;
    QFont font;
    QChar widest;
    QChar widestDigit;
  };
  bool apply_;
  Entry entries_[4];
};

void SetTextColor(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
  QPalette p = w->palette();
  p.setColor(role, color);
  w->setPalette(p);
}

// The message log asks for four lines and gives way down to two; the
// splitter above it lets the user give it more.
class LogEdit : public QPlainTextEdit {
public:
  using QPlainTextEdit::QPlainTextEdit;
  QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), HeightOf(4)}; }
  QSize minimumSizeHint() const override
  {
    return {QPlainTextEdit::minimumSizeHint().width(), HeightOf(2)};
  }

private:
  int HeightOf(int lines) const
  {
    return fontMetrics().lineSpacing() * lines + 2 * frameWidth() +
           int(document()->documentMargin() * 2);
  }
};

// A text field's width for its longest text, as the style draws it: the
// text, the line edit's own margins, and the style's frame and padding
// (which differ from style to style), as QLineEdit's size hint counts them.
int FieldWidth(QLineEdit* edit, const FieldDescriptor& d, FontBook& fonts)
{
  static const QRegularExpression numeric(QStringLiteral("^[0-9A-Fa-fx. ]+$"));
  const bool numbers = numeric.match(d.text).hasMatch();
  const int chars = std::max(d.maxLength, 2);
  const int text = std::max(fonts.TextWidth(edit, d.font, numbers, chars),
                            edit->fontMetrics().horizontalAdvance(d.text));
  // A style may set text margins of its own as it polishes the field.
  edit->ensurePolished();
  // QLineEdit keeps two pixels each side between its contents and the text.
  constexpr int kTextSideMargin = 2;
  const QMargins margins = edit->textMargins() + edit->contentsMargins();
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  const QSize content(text + 2 * kTextSideMargin + margins.left() + margins.right(),
                      edit->fontMetrics().height());
  return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, edit).width();
}

// Made in the widget that shows it: a control made without one is a window
// of its own until a layout takes it, and is set up as a window for nothing.
QWidget* MakeControl(const FieldDescriptor& d, FontBook& fonts, FormUse use, QWidget* parent)
{
  const bool shown = use == FormUse::Shown;
  QWidget* w = nullptr;
  switch (d.kind) {
  case FieldKind::Text: {
    // Limit and font first, the text last: each of them lays the text out
    // again, which costs nothing while it is empty. A field that echoes
    // nothing has no display text to lay out at all.
    auto* edit = new QLineEdit(parent);
    if (!shown)
      edit->setEchoMode(QLineEdit::NoEcho);
    tk::SetMaxLength(edit, d.maxLength);
    edit->setReadOnly(d.flags & ReadOnly);
    fonts.Apply(edit, d.font);
    tk::SetText(edit, d.text);
    // After the text, which stands as the table has it.
    if (d.flags & UpperCase)
      tk::SetUpperCase(edit);
    // Wide enough for the longest permitted text, no wider.
    if (shown)
      edit->setFixedWidth(FieldWidth(edit, d, fonts));
    w = edit;
    break;
  }
  case FieldKind::List: {
    auto* list = new FieldList(parent);
    tk::AddItems(list, d.items);
    list->setCurrentIndex(d.index);
    fonts.Apply(list, d.font);
    if (d.flags & ShowAllItems)
      list->setMaxVisibleItems(int(d.items.size()));
    w = list;
    break;
  }
  case FieldKind::Check: {
    auto* box = new QCheckBox(parent);
    tk::SetCaption(box, d.text);
    box->setChecked(d.checked);
    w = box;
    break;
  }
  case FieldKind::Label: {
    auto* label = new QLabel(parent);
    tk::SetCaption(label, d.text);
    fonts.Apply(label, d.font);
    if (d.font == FieldFont::Notice)
      SetTextColor(label, QPalette::WindowText, Qt::red);
    w = label;
    break;
  }
  case FieldKind::Button:
    w = new QPushButton(parent);
    tk::SetCaption(w, d.text);
    break;
  case FieldKind::Progress: {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    w = bar;
    break;
  }
  case FieldKind::Log: {
    auto* log = new LogEdit(parent);
    log->setReadOnly(true);
    // A stop of the Tab key, read line by line with the arrow keys; Tab
    // goes on to the next control.
    log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    log->setFocusPolicy(Qt::StrongFocus);
    log->setTabChangesFocus(true);
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    SetTextColor(log, QPalette::Text, Qt::red);
    w = log;
    break;
  }
  }
  w->setObjectName(d.name);
  if (d.kind != FieldKind::Label)
    w->setAccessibleName(ShownAccessibleName(d));
  if (!d.hint.isEmpty())
    tk::SetHint(w, d.hint);
  if (d.flags & Disabled)
    w->setEnabled(false);
  if (d.flags & Hidden)
    w->setHidden(true);
  // A drop anywhere on the window is a file to load, not text for a field.
  w->setAcceptDrops(false);
  return w;
}

QGroupBox* Group(const QString& name, const QString& caption, QGridLayout*& grid)
{
  auto* box = new QGroupBox;
  tk::SetCaption(box, caption);
  box->setObjectName(name);
  grid = new QGridLayout(box);
  return box;
}

// The pages over the log. A splitter asks for its widgets' room but not
// for the handle between them, so that a window of the size asked for
// would give the pages a handle's height too little and make them scroll.
// The pages over the log: the pages get the height they need and the log
// the rest (four lines at least, down to two on a small screen), until the
// user moves the divide ("sizedByUser", which the window also sets when it
// restores a divide the user left); from then on the user's division holds.
class PagesAndLog : public QSplitter {
public:
  PagesAndLog() : QSplitter(Qt::Vertical)
  {
    connect(this, &QSplitter::splitterMoved, this, [this] { setProperty(kSizedByUser, true); });
  }
  QSize sizeHint() const override
  {
    return QSplitter::sizeHint() + QSize(0, handleWidth() * std::max(0, count() - 1));
  }

protected:
  void resizeEvent(QResizeEvent* event) override
  {
    QSplitter::resizeEvent(event);
    if (count() != 2 || property(kSizedByUser).toBool())
      return;
    const int total = height() - handleWidth();
    QWidget* pages = widget(0);
    QWidget* log = widget(1);
    int logHeight = std::max(log->sizeHint().height(), total - pages->sizeHint().height());
    if (total - logHeight < pages->minimumSizeHint().height())
      logHeight =
          std::max(log->minimumSizeHint().height(), total - pages->minimumSizeHint().height());
    setSizes({total - logHeight, logHeight});
  }

private:
  static constexpr const char* kSizedByUser = "sizedByUser";
};

constexpr const char* kAnnouncerName = "logAnnouncer";

// A page's scroll area asks for the room its whole content needs, so the
// window opens with every control in view where the screen allows; on a
// smaller screen the page scrolls instead of being cut off.
class PageScroller : public QScrollArea {
public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override
  {
    const int frame = 2 * frameWidth();
    return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
  }
};

// A tab page (the tab's widget, named as the tab sheet) holding a scroll
// area; its controls go into `content`. An unseen form's page is a plain
// widget that holds its controls itself and keeps its tab's caption as its
// title: nobody switches or scrolls it.
QWidget* Page(const QString& name, const QString& caption, QWidget*& content, FormUse use)
{
  auto* page = new QWidget;
  page->setObjectName(name);
  // The page keeps its tab's caption (its title shows nowhere).
  tk::SetCaption(page, caption);
  if (use == FormUse::Unseen) {
    content = page;
    return page;
  }
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(0, 0, 0, 0);
  auto* scroller = new PageScroller;
  scroller->setObjectName(name + QStringLiteral("Scroller"));
  scroller->setFrameShape(QFrame::NoFrame);
  // A container, not a stop of the Tab key: its fields are.
  scroller->setFocusPolicy(Qt::NoFocus);
  scroller->setWidgetResizable(true);
  content = new QWidget;
  content->setObjectName(name + QStringLiteral("Content"));
  scroller->setWidget(content);
  // The page's own background shows through, as without the scroll area.
  scroller->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  box->addWidget(scroller);
  return page;
}

} // namespace

FormParts BuildFormLayout(Fields& fields, FormUse use)
{
  const bool shown = use == FormUse::Shown;
  FormParts parts;
  QMap<Area, QGridLayout*> grids;

  parts.central = new QWidget;
  parts.central->setObjectName("centralWidget");
  auto* column = new QVBoxLayout(parts.central);

  // Top panel.
  auto* top = new QWidget;
  top->setObjectName("customerShow");
  grids[Area::Top] = new QGridLayout(top);
  grids[Area::Top]->setContentsMargins(0, 0, 0, 0);
  grids[Area::Top]->setColumnStretch(2, 1);
  column->addWidget(top);

  // Page control, tabs on the left, over the log: the pages take the
  // height the log does not need. An unseen form's pages simply stand in
  // its column.
  if (shown) {
    parts.pages = new QTabWidget;
    parts.pages->setObjectName("PageControl1");
    parts.pages->setTabPosition(QTabWidget::West);
    parts.pagesAndLog = new PagesAndLog;
    parts.pagesAndLog->setObjectName("pagesAndLog");
    parts.pagesAndLog->setChildrenCollapsible(false);
    column->addWidget(parts.pagesAndLog);
  }
  // Each page is a tab before anything is put in it: the first tab added
  // becomes the current page and is laid out at once, which costs nothing
  // while it is empty.
  const auto addPage = [&](const char* name, const char* caption, QWidget*& content) {
    QWidget* page = Page(QLatin1String(name), QLatin1String(caption), content, use);
    if (shown)
      parts.pages->addTab(page, page->windowTitle());
    else
      column->addWidget(page);
    return page;
  };

  QWidget* addressesContent = nullptr;
  QWidget* addresses =
      addPage("TabSheet1", QT_TRANSLATE_NOOP("pagerprog", "Addresses"), addressesContent);
  {
    auto* outer = new QVBoxLayout(addressesContent);
    auto* box = new QGroupBox;
    tk::SetCaption(box, QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Addresses")));
    box->setObjectName("GroupAddresses");
    auto* inside = new QVBoxLayout(box);
    grids[Area::AddressGrid] = new QGridLayout;
    grids[Area::AddressNames] = new QGridLayout;
    inside->addLayout(grids[Area::AddressGrid]);
    inside->addSpacing(8);
    inside->addLayout(grids[Area::AddressNames]);
    outer->addWidget(box);
    outer->addStretch(1);
  }

  QWidget* foldersContent = nullptr;
  QWidget* folders =
      addPage("TabSheet4", QT_TRANSLATE_NOOP("pagerprog", "Folders"), foldersContent);
  {
    auto* outer = new QVBoxLayout(foldersContent);
    outer->addWidget(
        Group("GroupFolders", QT_TRANSLATE_NOOP("pagerprog", "Folders"), grids[Area::Folders]));
    outer->addStretch(1);
  }

  QWidget* settingsContent = nullptr;
  QWidget* settings =
      addPage("TabSheet2", QT_TRANSLATE_NOOP("pagerprog", "Settings"), settingsContent);
  {
    // The columns wrap under each other on a narrow window.
    auto* outer = new ColumnFlow(settingsContent);
    auto* leftColumn = new QWidget;
    auto* left = new QVBoxLayout(leftColumn);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(Group("GroupBox3", QT_TRANSLATE_NOOP("pagerprog", "Hello message"),
                          grids[Area::HelloMessage]));
    left->addWidget(Group("GroupBox4", QT_TRANSLATE_NOOP("pagerprog", "Tone patterns"),
                          grids[Area::TonePatterns]));
    grids[Area::SettingsLeft] = new QGridLayout;
    left->addLayout(grids[Area::SettingsLeft]);
    outer->addWidget(leftColumn);
    for (Area a : {Area::SettingsMiddle, Area::SettingsRight, Area::SettingsChecks}) {
      auto* column = new QWidget;
      grids[a] = new QGridLayout(column);
      grids[a]->setContentsMargins(0, 0, 0, 0);
      outer->addWidget(column);
    }
  }

  QWidget* hardwareContent = nullptr;
  QWidget* hardware =
      addPage("TabSheet3", QT_TRANSLATE_NOOP("pagerprog", "Hardware"), hardwareContent);
  {
    auto* grid = new QGridLayout(hardwareContent);
    parts.hwPll = Group("hw_pll", QT_TRANSLATE_NOOP("pagerprog", "PLL"), grids[Area::HwPll]);
    parts.hwMisc = Group("hw_misc", QT_TRANSLATE_NOOP("pagerprog", "Misc"), grids[Area::HwMisc]);
    parts.hwLcdDriver =
        Group("hw_lcddrv", QT_TRANSLATE_NOOP("pagerprog", "LCD driver"), grids[Area::HwLcdDriver]);
    parts.hwDecoder =
        Group("hw_decoder", QT_TRANSLATE_NOOP("pagerprog", "Decoder"), grids[Area::HwDecoder]);
    grid->addWidget(parts.hwPll, 0, 0, Qt::AlignTop);
    grid->addWidget(parts.hwMisc, 1, 0, Qt::AlignTop);
    grid->addWidget(parts.hwLcdDriver, 0, 1, 2, 1, Qt::AlignTop);
    grid->addWidget(parts.hwDecoder, 0, 2, 2, 1, Qt::AlignTop);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
  }

  // Group boxes and pages are looked up by name for their captions too.
  for (QWidget* page : {addresses, folders, settings, hardware}) {
    fields.add(page);
    for (QGroupBox* group : page->findChildren<QGroupBox*>())
      fields.add(group);
  }

  // The log, with the transfer progress lying over its upper part.
  auto* logArea = new QWidget;
  logArea->setObjectName("logArea");
  grids[Area::Log] = new QGridLayout(logArea);
  grids[Area::Log]->setContentsMargins(0, 0, 0, 0);
  // The transfer's progress and Stop stand beside the log, not over it:
  // every line stays readable while a transfer runs.
  auto* overlay = new QVBoxLayout;
  overlay->setContentsMargins(0, 0, 0, 0);

  // Rows of the areas laid out in table order: the row in use and the next free one.
  FontBook fonts(use);
  QMap<Area, int> currentRow;
  QMap<Area, int> nextRow;
  for (const FieldDescriptor& d : FieldTable()) {
    // Nobody reads an unseen form's log: its lines go to the log's sink.
    if (!shown && d.kind == FieldKind::Log)
      continue;
    QGridLayout* grid = grids.value(d.area);
    QWidget* w = MakeControl(d, fonts, use, grid->parentWidget());
    fields.add(w);
    if (d.kind == FieldKind::Log) {
      auto* log = static_cast<QPlainTextEdit*>(w);
      log->setMaximumBlockCount(Fields::kLogLinesKept);
      fields.setLog(log);
    }
    if (d.area == Area::Log) {
      if (d.kind == FieldKind::Log)
        grids[Area::Log]->addWidget(w, 0, 0);
      else
        overlay->addWidget(w);
      if (d.kind == FieldKind::Progress)
        w->setMinimumWidth(w->fontMetrics().averageCharWidth() * 24);
      continue;
    }

    int row = d.row;
    if (row < 0)
      row = (d.flags & SameRow) ? currentRow.value(d.area) : nextRow.value(d.area);
    currentRow[d.area] = row;
    nextRow[d.area] = std::max(nextRow.value(d.area), row + 1);
    if (d.suffix.isEmpty()) {
      grid->addWidget(w, row, d.col, 1, d.span, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
      // The unit stands right after its field.
      auto* cell = new QHBoxLayout;
      auto* suffix = new QLabel(grid->parentWidget());
      tk::SetCaption(suffix, d.suffix);
      suffix->setObjectName(d.suffixName);
      fields.add(suffix);
      cell->addWidget(w);
      cell->addWidget(suffix);
      cell->addStretch(1);
      grid->addLayout(cell, row, d.col, 1, d.span);
    }
    if (!d.label.isEmpty()) {
      auto* label = new QLabel(grid->parentWidget());
      tk::SetCaption(label, d.label);
      label->setObjectName(LabelName(d));
      label->setBuddy(w);
      fields.add(label);
      grid->addWidget(label, row, d.col - 1);
    }
  }
  overlay->addStretch(1);
  grids[Area::Log]->addLayout(overlay, 0, 1);
  grids[Area::Log]->setColumnStretch(0, 1);
  // The splitter takes the pages and the log once their fields are in:
  // it asks for their sizes as it takes them, and the pages' scroll areas
  // would keep what their still empty content asked for.
  if (shown) {
    parts.pagesAndLog->addWidget(parts.pages);
    parts.pagesAndLog->addWidget(logArea);
    parts.pagesAndLog->setStretchFactor(0, 1);
    parts.pagesAndLog->setStretchFactor(1, 0);
  } else {
    column->addWidget(logArea);
  }
  // The log's announcer: an alert for assistive technology, no room on the
  // screen and out of every layout, so that a line costs no relayout.
  if (shown) {
    static const bool alertsMade = [] {
      QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        if (object->objectName() != QLatin1String(kAnnouncerName) || !object->isWidgetType())
          return nullptr;
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
      });
      return true;
    }();
    Q_UNUSED(alertsMade);
    auto* announcer = new QWidget(logArea);
    announcer->setObjectName(kAnnouncerName);
    announcer->setGeometry(0, 0, 0, 0);
    fields.setAnnouncer(announcer);
  }

  // Controls keep to the top left of their grids.
  for (auto it = grids.cbegin(); it != grids.cend(); ++it) {
    if (it.key() == Area::Top || it.key() == Area::Log)
      continue;
    it.value()->setColumnStretch(it.value()->columnCount(), 1);
    it.value()->setRowStretch(it.value()->rowCount(), 1);
  }
  return parts;
}
