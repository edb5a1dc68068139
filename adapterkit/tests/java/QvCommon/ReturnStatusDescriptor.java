package QvCommon;

/** The status of a verb call as the framework sees it. */
public class ReturnStatusDescriptor {
    public String errorString;

    public void setErrorString(String text) {
        errorString = text;
    }
}
