// A class without a main method.
public class NoMain {
    public static int answer() {
        return 42;
    }
}
