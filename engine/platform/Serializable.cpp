// Serializable: measuring, memory-block and whole-file transfers of a record.
#include "engine/platform/Serializable.h"

#include <cstdlib>

#include "host/HostFiles.h"

// Runs a record's single Serialize routine over different streams: a counting one for the size, a
// memory block, or a block that is saved to or loaded from a file. A derived record must override
// this base version, which always fails. Saving measures first and then writes, so Serialize has
// to move the same number of bytes in both passes.
int Serializable::Serialize(Stream&) { return kSerializeOverflow; }

uint32_t Serializable::SerializedSize() {
    Stream stream;
    stream.SetCountOnly();
    int r = Serialize(stream);
    return r < 0 ? 0 : stream.Processed();
}

int Serializable::TransferBuffer(void* block, uint32_t size, uint8_t mode) {
    Stream stream;
    stream.Attach(block, size, mode);
    return Serialize(stream);
}

// ================
// Serializable::TransferFile
// Saving never truncates the file before the record exists: a record whose Serialize fails leaves the old file.
// ================
int Serializable::TransferFile(const char* path, bool read, bool ownerOnly) {
    if (!path)
        return kSerializeCannotOpen;
    if (!read) {
        uint32_t size = SerializedSize();
        // At least one byte is requested, since malloc(0) may return null and would look like a
        // lack of memory.
        uint8_t* block = (uint8_t*)malloc(size ? size : 1);
        if (!block)
            return kSerializeIncomplete;
        int result = TransferBuffer(block, size, Stream::Write);
        if (result >= 0) {
            int w = host::WriteFileAtomic(path, block, size, ownerOnly);
            if (w < 0)
                result = w;
        }
        free(block);
        return result;
    }
    FILE* f = host::OpenFile(path, "rb");
    if (!f)
        return kSerializeCannotOpen;
    int result = kSerializeIncomplete;
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0)
        size = ftell(f);
    // A failed seek leaves size at -1, so it ends as incomplete, just as an empty file does.
    if (size > 0 && size <= 0x7FFFFFFF && fseek(f, 0, SEEK_SET) == 0) {
        uint8_t* block = (uint8_t*)malloc((size_t)size);
        if (block) {
            if (fread(block, 1, (size_t)size, f) == (size_t)size)
                result = TransferBuffer(block, (uint32_t)size, Stream::Read);
            free(block);
        }
    }
    fclose(f);
    return result;
}
