#include "base/shown_text.h"

#include "base/log_messages.h"

#include <QCoreApplication>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

struct Pattern {
  QString source;
  QRegularExpression pattern;
  std::vector<int> order; // the %n of each capture, in the text's order
  bool prefix = false;
};

std::atomic<bool> translated{false};

QMutex& Lock()
{
  static QMutex lock;
  return lock;
}

std::vector<Pattern>& Templates()
{
  static std::vector<Pattern> templates;
  return templates;
}

void Add(const QString& source, bool prefix);

// The log's own templates are known from the start.
void KnowLogTexts()
{
  static const bool known = [] {
    for (const QString& source : LogTemplates())
      Add(source, false);
    for (const QString& source : LogPrefixes())
      Add(source, true);
    return true;
  }();
  (void)known;
}

QString Exact(const QString& english)
{
  return QCoreApplication::translate(kTextContext, english.toUtf8().constData());
}

Pattern Made(const QString& source)
{
  Pattern t;
  t.source = source;
  static const QRegularExpression marker(QStringLiteral("%([1-9i])"));
  QString pattern = QStringLiteral("^");
  qsizetype at = 0;
  for (auto it = marker.globalMatch(source); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    pattern += QRegularExpression::escape(source.mid(at, m.capturedStart() - at));
    pattern += QStringLiteral("(.*?)");
    t.order.push_back(m.captured(1) == QLatin1String("i") ? 1 : m.captured(1).toInt());
    at = m.capturedEnd();
  }
  pattern += QRegularExpression::escape(source.mid(at)) + QStringLiteral("$");
  t.pattern = QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
  return t;
}

Pattern Prefixed(const QString& source)
{
  Pattern t;
  t.source = source;
  t.prefix = true;
  t.pattern = QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(source) +
                                     QStringLiteral("(.*)$"),
                                 QRegularExpression::DotMatchesEverythingOption);
  t.order = {1};
  return t;
}

// Known by its source: a template registered again (each text made from
// it registers it) costs a look, not a pattern made anew.
void Add(const QString& source, bool prefix)
{
  const QMutexLocker locked(&Lock());
  std::vector<Pattern>& all = Templates();
  if (std::any_of(all.begin(), all.end(), [&](const Pattern& o) { return o.source == source; }))
    return;
  all.push_back(prefix ? Prefixed(source) : Made(source));
  // The longest literal first: the most particular template wins.
  std::stable_sort(all.begin(), all.end(), [](const Pattern& a, const Pattern& b) {
    return a.source.size() > b.source.size();
  });
}

} // namespace

void RegisterTemplates(const QStringList& templates)
{
  for (const QString& source : templates)
    Add(source, false);
}

QString Template(const char* source)
{
  QString text = QString::fromUtf8(source);
  RegisterTemplates({text});
  return text;
}

void SetTranslated(bool translatedNow)
{
  translated = translatedNow;
}

QString Shown(const QString& english)
{
  if (english.isEmpty() || !translated)
    return english;
  if (QString exact = Exact(english); exact != english)
    return exact;
  // A line of one cradle of several carries its label first
  // ("[2 ttyUSB1] Put a pager in this cradle.").
  if (english.startsWith(QLatin1Char('['))) {
    const qsizetype end = english.indexOf(QStringLiteral("] "));
    if (end > 0) {
      const qsizetype rest = end + 2;
      const QString shownRest = Shown(english.mid(rest));
      if (shownRest != QStringView(english).mid(rest))
        return english.left(rest) + shownRest;
    }
  }
  KnowLogTexts();
  // The template it was made from, and what was put in it.
  QString source;
  bool prefix = false;
  std::vector<int> order;
  QStringList captured;
  {
    const QMutexLocker locked(&Lock());
    for (const Pattern& t : Templates()) {
      const QRegularExpressionMatch m = t.pattern.match(english);
      if (!m.hasMatch())
        continue;
      source = t.source;
      prefix = t.prefix;
      order = t.order;
      for (size_t i = 0; i < order.size(); ++i)
        captured << m.captured(int(i) + 1);
      break;
    }
  }
  const QString shownTemplate = Exact(source);
  if (source.isEmpty() || shownTemplate == source)
    return english;
  if (prefix)
    return shownTemplate + captured.value(0);
  // Each argument in its place in the translation, shown itself (a text of
  // the catalogue, or one made from a template in turn: always shorter).
  QString arguments[10];
  for (size_t i = 0; i < order.size(); ++i)
    arguments[order[i]] = Shown(captured[qsizetype(i)]);
  // One pass, so that an argument holding "%2" stays as it is.
  QString out;
  for (qsizetype i = 0; i < shownTemplate.size(); ++i) {
    const QChar c = shownTemplate[i];
    const QChar next = i + 1 < shownTemplate.size() ? shownTemplate[i + 1] : QChar();
    if (c == QLatin1Char('%') &&
        ((next >= QLatin1Char('1') && next <= QLatin1Char('9')) || next == QLatin1Char('i'))) {
      out += arguments[next == QLatin1Char('i') ? 1 : next.unicode() - '0'];
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}
