// The program entry; the frame loop is being built.
int main() { return 0; }
