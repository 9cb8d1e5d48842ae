// Entry point placeholder; the SDL host comes next.
int main() { return 0; }
