// PropertyList: the (key, value, integer) triples and their record.
#include "engine/platform/PropertyList.h"

// ================
// PropertyList::Serialize
// A record of another version is refused with -1 so that a caller reading a larger file does not go on reading
// the next record from the wrong place.
// ================
int PropertyList::Serialize(Stream& stream) {
    const uint32_t before = stream.Processed();
    int32_t version = kVersion;
    if (stream.TransferValue(version) < 0)
        return kSerializeOverflow;
    if (version != kVersion)
        return kSerializeOverflow;
    if (m_keys.Serialize(stream) < 0 || m_values.Serialize(stream) < 0 || m_ints.Serialize(stream) < 0) {
        // A short read may leave the arrays of unequal length; keep only whole triples.
        if (stream.IsReading()) {
            int keep = m_keys.Count();
            if (m_values.Count() < keep) keep = m_values.Count();
            if (m_ints.Count() < keep) keep = m_ints.Count();
            m_keys.SetCapacity(keep, true);
            m_values.SetCapacity(keep, true);
            m_ints.SetCapacity(keep, true);
        }
        return kSerializeOverflow;
    }
    return (int)(stream.Processed() - before);
}

void PropertyList::Append(const String& key, const String& value, int32_t n) {
    if (!m_keys.Append(key))
        return;
    if (!m_values.Append(value)) {
        m_keys.RemoveRange(m_keys.Count() - 1, 1);
        return;
    }
    if (!m_ints.Append(n)) {
        m_keys.RemoveRange(m_keys.Count() - 1, 1);
        m_values.RemoveRange(m_values.Count() - 1, 1);
    }
}

// A new key pushes out the oldest triple once the list holds maxCount; a known key only takes the new integer.
void PropertyList::Set(const String& key, const String& value, int32_t n, int maxCount) {
    const int index = m_keys.IndexOf(key);
    if (index >= 0) {
        if (index < m_ints.Count())
            m_ints[index] = n;
        return;
    }
    if (m_keys.Count() >= maxCount && m_keys.Count() > 0) {
        m_keys.RemoveRange(0, 1);
        m_values.RemoveRange(0, 1);
        m_ints.RemoveRange(0, 1);
    }
    Append(key, value, n);
}

void PropertyList::SetAt(int index, const String& key, const String& value, int32_t n, int minCount) {
    while (m_keys.Count() < minCount) {
        const int before = m_keys.Count();
        Append(key, value, n);
        if (m_keys.Count() == before)
            break;                      // out of memory
    }
    if (!InRange(index))
        return;
    m_keys[index] = key;
    m_values[index] = value;
    m_ints[index] = n;
}

void PropertyList::SetKeyAt(int index, const String& key) {
    if (InRange(index))
        m_keys[index] = key;
}

void PropertyList::SetValueAt(int index, const String& value) {
    if (InRange(index))
        m_values[index] = value;
}

void PropertyList::SetIntAt(int index, int32_t n) {
    if (InRange(index))
        m_ints[index] = n;
}

String PropertyList::KeyAt(int index) const { return InRange(index) ? m_keys[index] : String(); }
String PropertyList::ValueAt(int index) const { return InRange(index) ? m_values[index] : String(); }
int32_t PropertyList::IntAt(int index) const { return InRange(index) ? m_ints[index] : 0; }
