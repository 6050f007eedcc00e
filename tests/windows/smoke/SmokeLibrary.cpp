/*
 * Builds a greeting too long for a string's inline buffer, and turns std::stoi's exceptions into a
 * plain true or false.
 */
#include "SmokeLibrary.h"

#include <stdexcept>

SmokeGreeter::SmokeGreeter(std::string name) : m_name(std::move(name)) {}

std::string SmokeGreeter::Greeting() const
{
    return "Hello, " + m_name + std::string(40, '!');
}

bool SmokeGreeter::ParsesAsNumber(const std::string& text) const
{
    try {
        (void)std::stoi(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
