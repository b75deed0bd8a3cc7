#pragma once

#include "tags/id3v2/id3v2_frame.h"

#include <cstdint>

// PCNT: how often the file was played, a big-endian number of at least four bytes.
class TPCNTFrame : public TID32Frame
{
public:
    explicit TPCNTFrame(std::string id = "PCNT") : TID32Frame(std::move(id)) {}

    std::uint64_t Counter() const { return m_counter; }
    void SetCounter(std::uint64_t counter);

protected:
    void ParseBody(ByteView body, int majorVersion) override;
    ByteVector RenderFields(int majorVersion) const override;

private:
    std::uint64_t m_counter = 0;
};
