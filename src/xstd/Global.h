// A process-wide object in static storage, built by its first user and destroyed after its last.
#ifndef TYXA_XSTD_GLOBAL_H
#define TYXA_XSTD_GLOBAL_H

#include "xstd/Assert.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <new>
#include <type_traits>

// Every object in static storage that more than one source file uses and whose building
// or destruction runs code is a Global. Declare it in a header with a GlobalUse beside
// it, define it in one source file and reach it through -> or *, which assert that it
// lives:
//   extern Global<Registry> TheRegistry;
//   static GlobalUse TheRegistryUse(TheRegistry);
// The object is built by a maker (default: the default constructor). A publisher, when
// given, is told the object's address once it is built and null once it is destroyed,
// so that plain pointers to it can stay the names callers use.
//
// The one exception is an object that hot paths of many files reach: its Global stays
// in its source file and the header declares a reference bound to place() (or a
// published pointer), with the GlobalUse beside it. The reference skips the check, and
// that is safe where the header's GlobalUse holds: in the files that include the header,
// from main() on, and in their own static objects, built after that use and destroyed
// before it ends. A static initialiser or destructor of another file must not reach the
// object through a function of such a file: there the object may not be built yet, or
// be gone already, and nothing would say so.
template <class T> class Global : public GlobalLife {
public:
    using Maker = T (*)();
    using Publisher = void (*)(T *object);

    constexpr Global() : Global(&MakeDefault) {}
    constexpr explicit Global(Publisher aPublisher) : Global(&MakeDefault, aPublisher) {}
    constexpr explicit Global(Maker aMaker, Publisher aPublisher = nullptr)
        : GlobalLife(&Build, &Destroy), theMaker(aMaker), thePublisher(aPublisher), theNone() {}
    // leaves the object to the last release
    ~Global() {}

    T &operator*() {
        Assert(alive());
        return theObject;
    }
    T *operator->() { return &**this; }
    explicit operator bool() const { return alive(); }

    // where the object lives, for references bound before it is built
    constexpr T &place() { return theObject; }

protected:
    static T MakeDefault() { return T(); }

    static void Build(GlobalLife &life) {
        Global &global = static_cast<Global &>(life);
        new (&global.theObject) T(global.theMaker());
        if (global.thePublisher)
            global.thePublisher(&global.theObject);
    }

    static void Destroy(GlobalLife &life) {
        Global &global = static_cast<Global &>(life);
        global.theObject.~T();
        if (global.thePublisher)
            global.thePublisher(nullptr);
    }

private:
    Maker theMaker;
    Publisher thePublisher;
    union {
        char theNone;
        T theObject;
    };
};

// Whether a static T needs no Global: its default construction is a constant expression
// and its destruction does nothing, so it is ready before any dynamic initialiser runs
// and stays after every static destructor.
template <class T> constexpr bool IsConstantInitialised() {
    const T value{};
    static_cast<void>(value);
    return std::is_trivially_destructible_v<T>;
}

#endif
