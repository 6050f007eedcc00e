// A DLL's exported interface the way the library's is shaped: C++ classes and
// standard types across the boundary, each side with its own static runtime.
#pragma once

#include <string>

#ifdef SMOKE_LIBRARY_BUILDING
#define SMOKE_API __declspec(dllexport)
#else
#define SMOKE_API __declspec(dllimport)
#endif

class SMOKE_API SmokeGreeter {
public:
    explicit SmokeGreeter(std::string name);
    std::string Greeting() const;
    // An exception thrown and caught inside the DLL; never crosses the boundary.
    bool ParsesAsNumber(const std::string& text) const;

private:
    std::string m_name;
};
