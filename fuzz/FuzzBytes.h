#pragma once

#include <cstddef>
#include <cstdint>

// A fuzz input read a byte at a time; past its end every byte reads as 0, so
// a target decodes any input, however short, without a length check.
class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    int next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
