// A process-wide object in static storage, built by its first user and destroyed after its last.
#ifndef TYXA_XSTD_GLOBAL_H
#define TYXA_XSTD_GLOBAL_H

#include "xstd/Assert.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <new>

// Declare it in a header with a GlobalUse beside it, define it in one source file
// and reach it through -> or *, which assert that it lives:
//   extern Global<Registry> TheRegistry;
//   static GlobalUse TheRegistryUse(TheRegistry);
// The object is built by a maker (default: the default constructor). A publisher, when
// given, is told the object's address once it is built and null once it is destroyed,
// so that plain pointers to it can stay the names callers use.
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

#endif
