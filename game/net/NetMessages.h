// NetMessages: every game message a server and its clients exchange. The header and type numbers, the builders
// that write a message into the game's send buffer field by field, little-endian, and the readers that check a
// received message whole before parsing it into a plain record.
#pragma once
#include "game/net/MatchMessages.h"
#include "game/net/PacketHeader.h"
#include "game/net/TankMessages.h"
