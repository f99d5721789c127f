#pragma once
// One queue's CUPS destination with its capabilities, asked of the server
// once and shared by whatever holds it: the queue's settings read for a
// printer object and the jobs started on it use the same answer, so a print
// costs one question to the server instead of one per step.
#include <cups/cups.h>

#include <memory>
#include <string>

namespace platform::printing {

class Destination {
public:
    // The queue of exactly that name (CUPS compares names without case);
    // nullptr when the server does not know it or cannot be reached. Within
    // a print request (print_request.h), the answer the request has.
    static std::shared_ptr<const Destination> Query(const std::string& name);

    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination();

    cups_dest_t* dest() const { return dest_; }
    cups_dinfo_t* info() const { return info_; }

private:
    Destination(cups_dest_t* dest, cups_dinfo_t* info) : dest_(dest), info_(info) {}
    cups_dest_t* dest_;
    cups_dinfo_t* info_;
};

}  // namespace platform::printing
