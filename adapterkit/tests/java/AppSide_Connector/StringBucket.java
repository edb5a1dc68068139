package AppSide_Connector;

/** Carries a business object's string form to and from the native side. */
public class StringBucket {
    public String content;

    public StringBucket(String content) {
        this.content = content;
    }
}
