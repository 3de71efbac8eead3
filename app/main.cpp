// Entry point of the game; the full command line comes with the application shell.
int main() { return 0; }
