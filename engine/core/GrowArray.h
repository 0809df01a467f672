// GrowArray: the engine's one container, a growable array that grows by a fixed step (not by doubling).
// Element storage is made with array new and freed with array delete, and elements move by assignment, so it
// holds Strings and records with members of their own. An array of pointers never deletes what they point to.
// Operations answer 1 for success and 0 when storage cannot be had or an argument is out of range.
#pragma once
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/Stream.h"
#include "engine/core/String.h"

template <class T>
class GrowArray {
public:
                GrowArray() : m_data(nullptr), m_count(0), m_capacity(0), m_growStep(1) {}
                GrowArray(const GrowArray& other) : GrowArray() { *this = other; }
                GrowArray(GrowArray&& other);
                ~GrowArray() { Free(); }

    GrowArray&  operator=(const GrowArray& other) { Copy(other); return *this; }
    GrowArray&  operator=(GrowArray&& other);
    int         Copy(const GrowArray& other);               // operator= with its result

    int         Count() const { return m_count; }
    int         Capacity() const { return m_capacity; }
    int         GrowStep() const { return m_growStep; }
    void        SetGrowStep(int step) { m_growStep = step > 0 ? step : 1; }
    T*          Data() { return m_data; }
    const T*    Data() const { return m_data; }
    T&          operator[](int i) { return m_data[i]; }
    const T&    operator[](int i) const { return m_data[i]; }
    T*          begin() { return m_data; }
    T*          end() { return m_data + m_count; }
    const T*    begin() const { return m_data; }
    const T*    end() const { return m_data + m_count; }

    int         Append(const T& value) {                    // grows by the grow step when full
                    if (m_count == m_capacity)
                        return AppendGrowing(value);
                    m_data[m_count++] = value;
                    return 1;
                }
    // A new last element for the caller to write whole in place (it holds what the slot last held); null without
    // memory. Filling a large element where it lives spares a copy through the stack.
    T*          AppendSlot() {
                    if (m_count == m_capacity)
                        return AppendGrowing(T()) ? &m_data[m_count - 1] : nullptr;
                    return &m_data[m_count++];
                }
    int         SetCapacity(int n, bool keep);              // keep: the first elements survive; count <= n after
    void        Free();                                     // storage gone, count and capacity 0, step kept
    int         RemoveRange(int first, int n);              // elements behind move down in order
    int         RemoveAtSwap(int& index);                   // last element fills the slot; index steps back
    int         InsertAt(const T& value, int index);
    int         Find(const T& value) const;                 // first element with the same bytes, or -1
    int         Remove(const T& value);

    // A counted array on a Stream: int32 count, then the elements (32-bit values or Strings). A read never
    // allocates more elements than the bytes left in the stream can hold, and keeps the elements read before the
    // stream ran out. Bytes moved, or a negative code.
    int         Serialize(Stream& stream);

    // Fields are public so owners can reach them the way plain records are reached.
    T*          m_data;
    int32_t     m_count;
    int32_t     m_capacity;
    int32_t     m_growStep;

private:
    int         AppendGrowing(const T& value);          // Append when the storage is full
};

template <class T>
GrowArray<T>::GrowArray(GrowArray&& other)
    : m_data(other.m_data), m_count(other.m_count), m_capacity(other.m_capacity), m_growStep(other.m_growStep) {
    other.m_data = nullptr;
    other.m_count = other.m_capacity = 0;
}

template <class T>
GrowArray<T>& GrowArray<T>::operator=(GrowArray&& other) {
    if (&other != this) {
        Free();
        std::swap(m_data, other.m_data);
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
        m_growStep = other.m_growStep;
    }
    return *this;
}

template <class T>
int GrowArray<T>::Copy(const GrowArray& other) {
    if (&other == this)
        return 1;
    if (!other.m_data) {
        Free();
        return 1;
    }
    if (!SetCapacity(other.m_capacity, false))
        return 0;
    for (int i = 0; i < other.m_count; ++i)
        m_data[i] = other.m_data[i];
    m_count = other.m_count;
    m_growStep = other.m_growStep;
    return 1;
}

// The full storage grows first; Append itself stays small enough to be inlined wherever it is called.
template <class T>
int GrowArray<T>::AppendGrowing(const T& value) {
    if (m_data && &value >= m_data && &value < m_data + m_count) {
        T copy = value;     // the value lives in the storage that is about to move
        return AppendGrowing(copy);
    }
    int step = m_growStep > 0 ? m_growStep : 1;
    if (!SetCapacity(m_capacity + step, true))
        return 0;
    m_data[m_count++] = value;
    return 1;
}

// ================
// GrowArray::SetCapacity
// count never stays above the capacity, with or without keep, so no caller can index past the storage.
// ================
template <class T>
int GrowArray<T>::SetCapacity(int n, bool keep) {
    if (n == m_capacity && (m_data || n == 0))
        return 1;
    if (n <= 0) {
        Free();
        return 1;
    }
    if (keep && m_data) {
        T* block = new (std::nothrow) T[n];
        if (!block)
            return 0;
        if (m_count > n)
            m_count = n;
        for (int i = 0; i < m_count; ++i)
            block[i] = std::move(m_data[i]);
        delete[] m_data;
        m_data = block;
        m_capacity = n;
        return 1;
    }
    delete[] m_data;
    m_data = new (std::nothrow) T[n];
    if (!m_data) {
        m_count = m_capacity = 0;
        return 0;
    }
    m_capacity = n;
    if (m_count > n)
        m_count = n;
    return 1;
}

template <class T>
void GrowArray<T>::Free() {
    delete[] m_data;
    m_data = nullptr;
    m_count = 0;
    m_capacity = 0;
}

// ================
// GrowArray::RemoveRange
// A first index at or past the count removes nothing (it must never raise the count).
// ================
template <class T>
int GrowArray<T>::RemoveRange(int first, int n) {
    if (!m_data || first < 0 || n < 0 || first >= m_count)
        return 0;
    if ((int64_t)first + n < m_count) {
        // Plain records move as one block: a particle list drops its oldest dozens of times a frame.
        if constexpr (std::is_trivially_copyable_v<T>)
            memmove(m_data + first, m_data + first + n, sizeof(T) * (size_t)(m_count - first - n));
        else
            for (int i = first + n; i < m_count; ++i)
                m_data[i - n] = std::move(m_data[i]);
        m_count -= n;
    } else {
        m_count = first;
    }
    return 1;
}

template <class T>
int GrowArray<T>::RemoveAtSwap(int& index) {
    if (!m_data || index < 0 || index >= m_count)
        return 0;
    if (index != m_count - 1)
        m_data[index] = std::move(m_data[m_count - 1]);
    --m_count;
    --index;
    return 1;
}

template <class T>
int GrowArray<T>::InsertAt(const T& value, int index) {
    if (!Append(value))
        return 0;
    if (index < 0 || index >= m_count - 1)
        return 1;
    T moved = std::move(m_data[m_count - 1]);
    for (int i = m_count - 1; i > index; --i)
        m_data[i] = std::move(m_data[i - 1]);
    m_data[index] = std::move(moved);
    return 1;
}

template <class T>
int GrowArray<T>::Find(const T& value) const {
    for (int i = 0; i < m_count; ++i)
        if (memcmp(static_cast<const void*>(&m_data[i]), static_cast<const void*>(&value), sizeof(T)) == 0)
            return i;
    return -1;
}

template <class T>
int GrowArray<T>::Remove(const T& value) {
    int i = Find(value);
    return i < 0 ? 0 : RemoveRange(i, 1);
}

template <class T>
int GrowArray<T>::Serialize(Stream& stream) {
    static_assert(std::is_same<T, String>::value || sizeof(T) == 4, "counted arrays hold 32-bit values or Strings");
    if (!stream.IsReading()) {
        int32_t count = m_count;
        int total = stream.TransferValue(count);
        if (total < 0)
            return total;
        for (int i = 0; i < m_count; ++i) {
            int r = stream.TransferValue(m_data[i]);
            if (r < 0)
                return r;
            total += r;
        }
        return total;
    }
    Free();
    int32_t count = 0;
    int total = stream.TransferValue(count);
    if (total < 0)
        return total;
    if (count < 1)
        return total;
    // Each element takes at least one byte (a String's 0) or four: storage is had only for as many as the stream
    // can still hold, so a hostile count allocates nothing large. The reads then run until the count or the end
    // of the stream, whichever comes first.
    const uint32_t least = std::is_same<T, String>::value ? 1u : 4u;
    const uint32_t room = stream.Remaining() / least;
    const int32_t storage = (uint32_t)count < room ? count : (int32_t)room;
    if (storage > 0 && !SetCapacity(storage, false))
        return -1;
    m_count = 0;
    for (int i = 0; i < count; ++i) {
        T value{};
        int r = stream.TransferValue(value);
        if (r < 0 || m_count == m_capacity) {
            SetCapacity(m_count, true);
            return r < 0 ? r : -1;
        }
        m_data[m_count++] = std::move(value);
        total += r;
    }
    return total;
}
