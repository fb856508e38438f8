#pragma once

namespace QV::PLATFORM {

/// Owns a file descriptor; a negative one stands for none.
class Descriptor {
public:
    explicit Descriptor(int number) : number_(number) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return number_; }

private:
    int number_;
};

/// Keeps a descriptor that a library opened out of the programs that this process starts.
void withholdFromChildren(int descriptor);

} // namespace QV::PLATFORM
