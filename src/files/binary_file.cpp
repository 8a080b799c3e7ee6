#include "files/binary_file.h"

#include "base/log_messages.h"
#include "files/atomic_write.h"
#include "codec/decoder.h"
#include "codec/encoder.h"
#include "image/image_buffer.h"
#include "settings/address_rows.h"
#include "settings/field_names.h"
#include "settings/fields.h"
#include "settings/folders.h"
#include "settings/range_checks.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr qint64 kImageBytes = imagemap::kImageSize;

} // namespace

FileKind KindOfFile(const QString& path)
{
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString extension = dot < 0 ? QString() : name.mid(dot).toLower();
  if (extension == QLatin1String(".csv"))
    return FileKind::Csv;
  if (extension == QLatin1String(".bin") || extension == QLatin1String(".eep"))
    return FileKind::Binary;
  return FileKind::Other;
}

void LoadBinaryFile(Fields& f, const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    f.AppendLog(LogMessages[MsgLoadFailed]);
    return;
  }
  const QByteArray bytes = file.read(kImageBytes);
  file.close();
  std::copy(bytes.begin(), bytes.end(), f.image.incoming());
  Method28aClick(f);
  if (bytes.size() < kImageBytes) {
    f.AppendLog(LogMessages[MsgLoadFailed]);
    return;
  }
  if (!AcceptIncomingImage(f.image)) {
    f.AppendLog(LogMessages[MsgFileCorrupted]);
    return;
  }
  f.AppendLog(LogMessages[MsgLoadedDataFrom] + path);
  DecodeImage(f, f.image.outgoing()[imagemap::VersionByte.byte]);
  msgtypeChange(f);
  PadAllAddresses(f);
}

bool PrepareSave(Fields& f)
{
  if (!Bs1Exit(f) || !Bs3Exit(f) || !ContrastExit(f))
    return false;
  for (int n = 1; n <= names::kRows; ++n)
    if (f.edit(names::Frame(n))->text().isEmpty())
      return false;
  if (!AddressesUnique(f)) {
    f.AppendLog(LogMessages[MsgAddressUsed]);
    return false;
  }
  PadAllAddresses(f);
  return true;
}

void SaveBinaryFile(Fields& f, const QString& path)
{
  std::fill_n(f.image.outgoing(), imagemap::kImageSize, uint8_t(0));
  if (!EncodeImage(f))
    return;
  f.image.outgoing()[imagemap::VersionByte.byte] = f.PagerFirmwareMajor;
  SealOutgoingImage(f.image);
  const QByteArray bytes(reinterpret_cast<const char*>(f.image.outgoing()), kImageBytes);
  if (!WriteFileAtomically(path, bytes)) {
    f.AppendLog(LogMessages[MsgSaveFailed]);
    return;
  }
  f.AppendLog(LogMessages[MsgSavedDataTo] + path);
}
