#pragma once

#include <cstdint>

// CRC-16 with polynomial 0x1021, most significant bit first, no reflection,
// no final inversion; from 0 it is CRC-16/XMODEM. Protects the image's check
// values (stored low byte first) and the link's frames (sent high byte first).
uint16_t Crc16Byte(uint16_t crc, uint8_t byte);
// A length of 0 or less gives the initial value.
uint16_t Crc16(const uint8_t* block, int length, uint16_t initial);
