// ControlMap: actions, key names and the "controls.dat" record.
#include "engine/gui/ControlMap.h"

#include <cstdio>

// Actions live in parallel lists matched by index, and key names in a second pair matched the same
// way. Lookups run from action index to key, or from key to the first matching action. The saved
// record holds keys and flags by position and no action names, so the actions must be added, in
// the same order, before a record is read.
static const uint32_t kControlMapVersion = 1;

ControlMap::ControlMap() : m_noKey(0), m_numericNames(0) {
  m_actionNames.SetGrowStep(32);
  m_actionKeys.SetGrowStep(32);
  m_actionFlags.SetGrowStep(32);
  m_keyCodes.SetGrowStep(32);
  m_keyNames.SetGrowStep(32);
  m_actionStates.SetGrowStep(32);
}

ControlMap::~ControlMap() {
  ClearActions();
  ClearKeyNames();
}

bool ControlMap::AddAction(const char* name, int32_t key, int32_t flags) {
  const int32_t state = 0;
  const bool a = m_actionNames.Append(String(name)) != 0;
  const bool b = m_actionKeys.Append(key) != 0;
  const bool c = m_actionFlags.Append(flags) != 0;
  const bool d = m_actionStates.Append(state) != 0;
  return a && b && c && d;
}

void ControlMap::ClearActions() {
  m_actionNames.Free();
  m_actionKeys.Free();
  m_actionFlags.Free();
  m_actionStates.Free();
}

void ControlMap::AddKeyName(int32_t key, const char* name) {
  m_keyCodes.Append(key);
  m_keyNames.Append(String(name));
}

void ControlMap::ClearKeyNames() {
  m_keyCodes.Free();
  m_keyNames.Free();
}

// A negative index is refused like one past the end.
int32_t ControlMap::ActionKey(int index) const {
  if (index < 0 || index >= m_actionKeys.Count())
    return m_noKey;
  return m_actionKeys[index];
}

String ControlMap::KeyName(int32_t key) const {
  for (int i = 0; i < m_keyCodes.Count(); ++i) {
    if (m_keyCodes[i] != key)
      continue;
    // The search ends at the first entry for the key, so an empty or missing name there leads to
    // the generated text even if a later duplicate has a name.
    if (i < m_keyNames.Count() && !m_keyNames[i].IsEmpty())
      return m_keyNames[i];
    break;
  }
  // Without numeric names, codes 33 to 126 appear as characters: 65 gives A, while 13 gives 0x0d
  // and a space, 32, gives 0x20.
  char text[16];
  if (m_numericNames)
    snprintf(text, sizeof(text), "%d", (int)key);
  else if (key < 33 || key >= 127)
    snprintf(text, sizeof(text), "0x%02x", (unsigned)key);
  else
    snprintf(text, sizeof(text), "%c", (char)key);
  return String(text);
}

int ControlMap::ActionIndexForKey(int32_t key) const {
  for (int i = 0; i < m_actionKeys.Count(); ++i)
    if (m_actionKeys[i] == key)
      return i;
  return -1;
}

// The pointer belongs to the stored name, so use it before the action names change.
const char* ControlMap::ActionNameForKey(int32_t key) const {
  const int i = ActionIndexForKey(key);
  if (i < 0 || i >= m_actionNames.Count())
    return nullptr;
  return m_actionNames[i].c_str();
}

// ================
// ControlMap::Serialize
// The arrays are read into scratch lists first, so a damaged file leaves the defaults the game set up in place
// rather than half of them.
// ================
int ControlMap::Serialize(Stream& stream) {
  uint32_t version = kControlMapVersion;
  int total = stream.TransferValue(version);
  if (total < 0)
    return total;
  // When writing, the version still equals the constant; only reading can bring in another one.
  if (version != kControlMapVersion)
    return kSerializeOverflow;
  if (!stream.IsReading()) {
    int r = m_actionKeys.Serialize(stream);
    if (r < 0)
      return r;
    total += r;
    r = m_actionFlags.Serialize(stream);
    if (r < 0)
      return r;
    return total + r;
  }
  GrowArray<int32_t> keys, flags;
  int r = keys.Serialize(stream);
  if (r < 0)
    return r;
  total += r;
  r = flags.Serialize(stream);
  if (r < 0)
    return r;
  total += r;
  keys.SetGrowStep(32);
  flags.SetGrowStep(32);
  m_actionKeys = keys;
  m_actionFlags = flags;
  const int32_t unassigned = -1, none = 0;
  // A record with 3 keys for 5 actions leaves actions 3 and 4 at -1. A failed append must end the
  // loop, since the count would no longer grow.
  while (m_actionKeys.Count() < m_actionNames.Count())
    if (!m_actionKeys.Append(unassigned))
      break;
  while (m_actionFlags.Count() < m_actionKeys.Count()) {
    if (!m_actionFlags.Append(none))
      break;
    m_actionStates.Append(none);
  }
  return total;
}
