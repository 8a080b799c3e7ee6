/*
 * Computes the CRC bit by bit without a table; passing one result as the next `initial` continues
 * over a split block.
 */
#include "image/crc16.h"

uint16_t Crc16Byte(uint16_t crc, uint8_t byte)
{
  crc ^= uint16_t(byte << 8);
  for (int i = 0; i < 8; ++i)
    crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
  return crc;
}

uint16_t Crc16(const uint8_t* block, int length, uint16_t initial)
{
  uint16_t crc = initial;
  for (int i = 0; i < length; ++i)
    crc = Crc16Byte(crc, block[i]);
  return crc;
}
