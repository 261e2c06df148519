// The use count and state of one process-wide object, whatever its type.
#ifndef TYXA_XSTD_GLOBALLIFE_H
#define TYXA_XSTD_GLOBALLIFE_H

// The first use builds the object and the last release destroys it. Static
// instances are constant-initialised, so they can be used from any dynamic
// initialiser or static destructor, whatever the order of source files.
class GlobalLife {
public:
    GlobalLife(const GlobalLife &) = delete;
    GlobalLife &operator=(const GlobalLife &) = delete;

    // builds the object when it has no user yet
    void use();
    // destroys the object after its last user
    void release();

    // built and not yet being destroyed
    bool alive() const { return theState == State::alive; }
    int useCount() const { return theUseCount; }

protected:
    // builds or destroys the object: a plain function, not a virtual one, since the
    // empty destructor of a static Global may run before its last release
    using Step = void (*)(GlobalLife &life);

    constexpr GlobalLife(Step aBuild, Step aDestroy) : theBuild(aBuild), theDestroy(aDestroy) {}
    ~GlobalLife() = default;

private:
    enum class State { none, building, alive, destroying };

    Step theBuild;
    Step theDestroy;
    int theUseCount = 0;
    State theState = State::none;
};

#endif
