/*
 * Collects the rows each family of commands supplies into one table, then builds the help text and
 * the list of names by walking it. A command added to a family's rows therefore appears in both
 * without a change here.
 */
#include "cli/command_table.h"

namespace {

const char* kExitCodes = "Exit codes: 0 success; 1 the operation failed (the reason is printed); "
                         "2 usage error; 3 no cradle, no pager, a pager not supported or the "
                         "cradle gone (ports: none listed, or with --probe none answering); "
                         "130 interrupted (Ctrl+C), also between the pagers of a series. "
                         "diff: 0 the same, 1 different, 2 a file that cannot be read.";

} // namespace

// Built on the first call and kept until the process ends, so pointers to its rows, such as the
// one main() holds while a command runs, stay valid.
const std::vector<CliCommand>& Commands()
{
  static const std::vector<CliCommand> commands = [] {
    std::vector<CliCommand> all;
    for (auto family : {PagerCommands, SeriesCommands, FileCommands, RegistryCommands})
      for (CliCommand& c : family())
        all.push_back(std::move(c));
    return all;
  }();
  return commands;
}

QString HelpDescription()
{
  QString commands;
  for (const CliCommand& c : Commands()) {
    // The summaries line up in one column; a longer synopsis has its own line.
    for (const auto& [synopsis, summary] : c.usages) {
      const QString text = QString::fromLatin1(synopsis);
      // Summaries start at column 31: two spaces, the synopsis padded to 28 (the negative width
      // aligns left) and one space. "diff A B" gets 20 spaces of padding; 27 characters or more
      // push the summary onto the next line, indented by 31.
      commands += text.size() > 26 ? QStringLiteral("  %1\n%2").arg(text, QString(31, ' '))
                                   : QStringLiteral("  %1 ").arg(text, -28);
      commands += QString::fromLatin1(summary) + QStringLiteral("\n");
    }
  }
  return QStringLiteral("Programs M61QX and M62QX pagers through the Vodoreruze desk cradle, and "
                        "converts, shows and compares their settings files (.bin, .eep, .csv).\n\n"
                        "Commands:\n") +
         commands + QStringLiteral("\n") + QString::fromLatin1(kExitCodes);
}

QString CommandNames()
{
  QStringList names;
  for (const CliCommand& c : Commands())
    names << QString::fromLatin1(c.name);
  // Needs at least one row. Three names come out as "ports, read or write".
  const QString last = names.takeLast();
  return names.join(QStringLiteral(", ")) + " or " + last;
}
