// The base of every value and object of the configuration language.
#ifndef TYXA_WKX_SYNSYM_H
#define TYXA_WKX_SYNSYM_H

#include "xstd/FileLoc.h"
#include "xstd/String.h"

#include <iosfwd>
#include <memory>

// A source location and a type name. Every assignment and call converts values
// through dupe(), which makes a fresh copy; the source is never changed.
class SynSym {
public:
    explicit SynSym(const String &aType) : theType(aType) {}
    SynSym(const String &aType, const FileLoc &aLoc) : theLoc(aLoc), theType(aType) {}
    virtual ~SynSym() = default;

    // true when the type name is type; false when either is empty
    virtual bool isA(const String &type) const;
    // writes the symbol in the language's syntax; prefix indents the nesting level
    virtual std::ostream &print(std::ostream &os, const String &prefix) const;
    // a copy converted to type, or null when this symbol cannot become one
    virtual std::unique_ptr<SynSym> dupe(const String &type) const;
    // whether dupe(type) gives a copy, for types that isA() does not accept.
    // The default asks dupe(), which makes nothing where it only copies isA()
    // types; classes that convert to other types answer without a copy.
    virtual bool convertsTo(const String &type) const;

    const String &type() const { return theType; }
    const FileLoc &loc() const { return theLoc; }
    // a location without a file name counts as none
    bool hasLoc() const;
    void setType(const String &aType) { theType = aType; }
    void setLoc(const FileLoc &aLoc) { theLoc = aLoc; }

    // this symbol when isA(type) holds; otherwise an internal error (abort)
    SynSym &cast(const String &type);
    const SynSym &cast(const String &type) const;
    // dupe(type) carrying this symbol's location
    std::unique_ptr<SynSym> clone(const String &type) const;
    // isA(type) or convertsTo(type)
    bool canCast(const String &type) const;
    // the printed forms are equal (types are not compared)
    bool equal(const SynSym &other) const;

protected:
    SynSym(const SynSym &) = default;
    SynSym &operator=(const SynSym &) = delete;

private:
    // an internal error (abort) unless isA(type)
    void checkCast(const String &type) const;

    FileLoc theLoc;
    String theType;
};

// The one checked downcast of a record or value: sym cast to type and viewed as the class T
// that stands for type. Assignments convert values to the declared type, so a value of
// another class is a programming error. The pointer forms pass null through.
template <class T> T &symAs(SynSym &sym, const String &type) {
    return static_cast<T &>(sym.cast(type));
}
template <class T> const T &symAs(const SynSym &sym, const String &type) {
    return static_cast<const T &>(sym.cast(type));
}
template <class T> T *symAs(SynSym *sym, const String &type) {
    return sym ? &symAs<T>(*sym, type) : nullptr;
}
template <class T> const T *symAs(const SynSym *sym, const String &type) {
    return sym ? &symAs<T>(*sym, type) : nullptr;
}

#endif
