#include "image/pager_rows.h"

#include "image/address_record.h"
#include "image/image_map.h"
#include "image/value_text.h"

// Texts are padded with spaces in the image; the registry keeps them as
// typed, so that a search or a history finds "SN-TWO" by that name.
QString SerialOf(const uint8_t* image)
{
  return StoredText(image, imagemap::Serial, imagemap::Serial.length).trimmed();
}

std::vector<AddressRow> AddressRowsOf(const uint8_t* image, const std::array<int, 8>& steps)
{
  std::vector<AddressRow> rows;
  rows.reserve(8);
  for (int n = 1; n <= 8; ++n) {
    const AddressRecord record =
        DecodeAddressRecord(image + imagemap::AddressRecordAt(n - 1).offset);
    AddressRow row;
    row.row = n;
    row.address = record.capcode;
    row.enabled = record.enabled;
    row.step = steps[n - 1];
    row.messageType = imagemap::Get(image, imagemap::MsgType(n)) ? QStringLiteral("Public")
                                                                 : QStringLiteral("Private");
    row.name =
        StoredText(image, imagemap::CapcodeName(n), imagemap::CapcodeName(n).length).trimmed();
    rows.push_back(row);
  }
  return rows;
}
