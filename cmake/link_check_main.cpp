// The program of each platform part's link check (platform/CMakeLists.txt): it calls nothing;
// linking the whole part in is the check.
int main() {
    return 0;
}
