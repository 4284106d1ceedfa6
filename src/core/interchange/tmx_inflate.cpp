/*
 * Packs and unpacks layer bytes with zlib, in memory and into an output buffer sized beforehand.
 * Both directions hand plain bytes through for LayerCompression::None, choose the header format
 * through WindowBits, and end the zlib state before judging the outcome, so a failure gives
 * nothing instead of partial bytes.
 */
#include <zlib.h>

#include <limits>

#include "interchange/tmx_layer_data.h"

namespace {
// zlib's window bits: a zlib header, or a gzip header (16 added).
int WindowBits(LayerCompression compression) {
    return compression == LayerCompression::Gzip ? 16 + MAX_WBITS : MAX_WBITS;
}

// zlib counts the available bytes in uInt, so this is the most it can be told of in one call.
constexpr size_t kChunk = std::numeric_limits<uInt>::max();
}  // namespace

std::optional<std::string> InflateExactly(std::string_view stream, LayerCompression compression,
                                          size_t size) {
    if (compression == LayerCompression::None) {
        return size == stream.size() ? std::optional<std::string>(stream) : std::nullopt;
    }
    if (stream.size() > kChunk || size > kChunk) {
        return std::nullopt;
    }
    z_stream z{};
    if (inflateInit2(&z, WindowBits(compression)) != Z_OK) {
        return std::nullopt;
    }
    // One spare byte: output that reaches it means the stream holds more than was asked for.
    std::string out(size + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    // With size 4, a stream of 4 bytes reaches Z_STREAM_END with one byte spare; a stream of 5
    // fills the buffer, so produced is 5 and the check below refuses it. An error status also ends
    // the loop.
    while (status == Z_OK && z.avail_out > 0) {
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_OK && z.avail_in == 0) {
            break;  // the input ended before the stream did
        }
    }
    const size_t produced = out.size() - z.avail_out;
    inflateEnd(&z);
    if (status != Z_STREAM_END || produced != size) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

std::optional<std::string> DeflateBytes(std::string_view bytes, LayerCompression compression) {
    if (compression == LayerCompression::None) {
        return std::string(bytes);
    }
    // Half the counter's range, so that the output bound below, which is somewhat larger than the
    // input, still fits avail_out.
    if (bytes.size() > kChunk / 2) {
        return std::nullopt;
    }
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, WindowBits(compression), 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // One call is enough because the buffer has at least deflateBound's size; a status other than
    // Z_STREAM_END therefore means failure.
    const int status = deflate(&z, Z_FINISH);
    const size_t produced = out.size() - z.avail_out;
    deflateEnd(&z);
    if (status != Z_STREAM_END) {
        return std::nullopt;
    }
    out.resize(produced);
    return out;
}
