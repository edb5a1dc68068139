// A main class whose main always fails.
public class Thrower {
    public static void main(String[] args) {
        throw new IllegalStateException("thrown on purpose");
    }
}
